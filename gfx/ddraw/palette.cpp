/*
 * Keeps 256 colours that are copied in and out by value, and counts references until the last
 * Release hands the object to its owner.
 */
#include "gfx/ddraw/palette.h"

#include <cstring>

#include "gfx/ddraw/ddraw.h"

void FillDefaultColorCube(PALETTEENTRY entries[256]) {
    for (int i = 0; i < 256; ++i) {
        // Index 0x49 has red 2, green 2 and blue 1, giving 72, 72 and 85; the top value of each
        // part gives exactly 255.
        entries[i].peRed = static_cast<uint8_t>(((i >> 5) & 7) * 255 / 7);
        entries[i].peGreen = static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7);
        entries[i].peBlue = static_cast<uint8_t>((i & 3) * 255 / 3);
        entries[i].peFlags = 0;
    }
}

IDirectDrawPalette::IDirectDrawPalette(IDirectDraw* owner, const PALETTEENTRY* entries)
    : owner_(owner) {
    std::memcpy(entries_, entries, sizeof(entries_));
}

HRESULT IDirectDrawPalette::GetEntries(uint32_t, uint32_t start, uint32_t count,
                                       PALETTEENTRY* out) const {
    // Testing count against 256 - start avoids a sum that could wrap. Start 256 with count 0 is a
    // valid empty range.
    if (!out || start > 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
    std::memcpy(out, entries_ + start, count * sizeof(PALETTEENTRY));
    return DD_OK;
}

HRESULT IDirectDrawPalette::SetEntries(uint32_t, uint32_t start, uint32_t count,
                                       const PALETTEENTRY* in) {
    if (!in || start > 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
    std::memcpy(entries_ + start, in, count * sizeof(PALETTEENTRY));
    return DD_OK;
}

uint32_t IDirectDrawPalette::AddRef() { return ++refs_; }

uint32_t IDirectDrawPalette::Release() {
    if (--refs_ > 0) return refs_;
    // Nothing of this object is touched after Forget.
    owner_->Forget(this);
    return 0;
}
