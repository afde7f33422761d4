#include "hosts/frame_changes.h"

#include <cstring>

#include "hosts/palette_lut.h"

namespace platform {
namespace {

// Whether a row differs from the kept one. The browser's C library
// compares byte by byte, which made this the largest part of a turn there,
// so in the browser a row is compared 64 bytes at a time, eight words
// folded into one; elsewhere the C library's memcmp is the faster one.
bool RowDiffers(const uint8_t* kept, const uint8_t* row) {
#if defined(__EMSCRIPTEN__)
    constexpr int kBlock = 64;
    static_assert(FrameChanges::kWidth % kBlock == 0, "rows are whole blocks");
    for (int x = 0; x < FrameChanges::kWidth; x += kBlock) {
        uint64_t differ = 0;
        for (int i = 0; i < kBlock; i += 8) {
            uint64_t a;
            uint64_t b;
            std::memcpy(&a, kept + x + i, 8);
            std::memcpy(&b, row + x + i, 8);
            differ |= a ^ b;
        }
        if (differ != 0) return true;
    }
    return false;
#else
    return std::memcmp(kept, row, FrameChanges::kWidth) != 0;
#endif
}

}  // namespace

RowSpan FrameChanges::TakeFrame(const uint8_t* pixels, int pitch) {
    RowSpan span{kHeight, 0};
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* row = pixels + static_cast<long>(y) * pitch;
        const bool differs = !haveFrame_ || RowDiffers(indices_[y], row);
        changed_[y] = differs ? 1 : 0;
        if (!differs) continue;
        std::memcpy(indices_[y], row, kWidth);
        if (y < span.first) span.first = y;
        span.end = y + 1;
    }
    haveFrame_ = true;
    if (span.Empty()) span = RowSpan{0, 0};
    return span;
}

bool FrameChanges::TakePalette(const host::Rgb palette[256]) {
    if (havePalette_ && std::memcmp(palette_, palette, sizeof palette_) == 0) return false;
    std::memcpy(palette_, palette, sizeof palette_);
    havePalette_ = true;
    return true;
}

void FrameChanges::Forget() {
    haveFrame_ = false;
    havePalette_ = false;
}

RowSpan CpuFrameConverter::Convert(const uint8_t* pixels, int pitch, const host::Rgb palette[256]) {
    const bool newPalette = changes_.TakePalette(palette);
    newPalette_ = newPalette;
    RowSpan span = changes_.TakeFrame(pixels, pitch);
    if (newPalette) {
        BuildPixelTable(palette, order_, table_);
        span = RowSpan{0, FrameChanges::kHeight};
    }
    for (int y = span.first; y < span.end; ++y) {
        if (!newPalette && !changes_.RowChanged(y)) continue;
        ConvertIndexedFrame(changes_.Indices() + y * FrameChanges::kWidth, FrameChanges::kWidth,
                            table_, reinterpret_cast<uint8_t*>(pixels_[y]), kPitchBytes,
                            FrameChanges::kWidth, 1);
    }
    return span;
}

}  // namespace platform
