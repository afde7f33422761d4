#pragma once
// What changed since the last presented frame: a presenter keeps a copy of
// the last frame's indices and its palette, and hands on only the rows that
// differ, so an unchanged screen (the menu) costs a comparison and no
// conversion or upload.

#include <cstdint>

#include "platform/host.h"
#include "hosts/palette_lut.h"

namespace platform {

// Rows [first, end) of the frame; empty when first == end.
struct RowSpan {
    int first;
    int end;
    bool Empty() const { return first >= end; }
};

class FrameChanges {
public:
    static constexpr int kWidth = host::kScreenWidth;
    static constexpr int kHeight = host::kScreenHeight;

    // Compares the frame with the kept one, keeps the rows that differ and
    // marks them. Returns the span from the first to the last changed row.
    // The first frame, and every frame after Forget, changes every row.
    RowSpan TakeFrame(const uint8_t* pixels, int pitch);
    // Keeps the palette; true when it differs from the kept one (or none
    // was kept yet).
    bool TakePalette(const host::Rgb palette[256]);
    // The next frame and palette count as all new (the target that held
    // them was lost or recreated).
    void Forget();

    bool RowChanged(int row) const { return changed_[row] != 0; }
    // The kept frame, kWidth bytes a row.
    const uint8_t* Indices() const { return &indices_[0][0]; }
    const host::Rgb* Palette() const { return palette_; }

private:
    uint8_t indices_[kHeight][kWidth] = {};
    uint8_t changed_[kHeight] = {};
    host::Rgb palette_[256] = {};
    bool haveFrame_ = false;
    bool havePalette_ = false;
};

// The CPU conversion: a 32-bit copy of the frame kept up to date row by
// row. Rows that did not change are not converted again; a new palette
// converts every row.
class CpuFrameConverter {
public:
    explicit CpuFrameConverter(PixelOrder order) : order_(order) {}

    // Takes the frame and palette; returns the rows whose pixels changed
    // (to be uploaded), empty when the frame and palette are the same as
    // last time.
    RowSpan Convert(const uint8_t* pixels, int pitch, const host::Rgb palette[256]);
    void Forget() { changes_.Forget(); }
    // True when the last Convert converted the row (its indices changed, or
    // the palette did).
    bool RowConverted(int row) const { return newPalette_ || changes_.RowChanged(row); }

    // kWidth pixels a row, in the converter's order.
    const uint32_t* Pixels() const { return &pixels_[0][0]; }
    static constexpr int kPitchBytes = FrameChanges::kWidth * 4;

private:
    PixelOrder order_;
    bool newPalette_ = false;
    FrameChanges changes_;
    uint32_t table_[256] = {};
    uint32_t pixels_[FrameChanges::kHeight][FrameChanges::kWidth] = {};
};

}  // namespace platform
