#pragma once
// The 256-entry palette object of our DirectDraw layer.

#include "gfx/ddraw/ddraw_types.h"

// The colour cube used wherever no picture gave colours: bits 7-5 of the
// index are red, 4-2 green, 1-0 blue, each scaled to 0..255.
void FillDefaultColorCube(PALETTEENTRY entries[256]);

class IDirectDrawPalette {
public:
    HRESULT GetEntries(uint32_t flags, uint32_t start, uint32_t count, PALETTEENTRY* out) const;
    HRESULT SetEntries(uint32_t flags, uint32_t start, uint32_t count, const PALETTEENTRY* in);
    uint32_t AddRef();
    uint32_t Release();

    const PALETTEENTRY* Entries() const { return entries_; }

private:
    friend class IDirectDraw;
    IDirectDrawPalette(IDirectDraw* owner, const PALETTEENTRY* entries);

    IDirectDraw* owner_;
    uint32_t refs_ = 1;
    PALETTEENTRY entries_[256];
};
