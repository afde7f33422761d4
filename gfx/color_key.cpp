// Colour keys from colours: the raw pixel value a colour gets on a surface.

#include <cstring>

#include "gfx/bitmap.h"

uint32_t MatchColor(LPDIRECTDRAWSURFACE surface, COLORREF color) {
    if (!surface) return CLR_INVALID;
    uint32_t result = CLR_INVALID;
    COLORREF saved = 0;
    HDC dc = nullptr;
    if (color != CLR_INVALID && surface->GetDC(&dc) == DD_OK) {
        saved = GetPixel(dc, 0, 0);
        SetPixel(dc, 0, 0, color);
        surface->ReleaseDC(dc);
    }
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    HRESULT status;
    while ((status = surface->Lock(nullptr, &desc, 0, nullptr)) == DDERR_WASSTILLDRAWING) {
    }
    if (status == DD_OK) {
        // Rows are padded to 4 bytes, so the first word is inside the surface.
        uint32_t word;
        std::memcpy(&word, desc.lpSurface, sizeof(word));
        const uint32_t bits = desc.ddpfPixelFormat.dwRGBBitCount;
        result = bits < 32 ? word & ((1u << bits) - 1) : word;
        surface->Unlock(nullptr);
    }
    if (color != CLR_INVALID && surface->GetDC(&dc) == DD_OK) {
        SetPixel(dc, 0, 0, saved);
        surface->ReleaseDC(dc);
    }
    return result;
}

HRESULT SetColorKeyRGB(LPDIRECTDRAWSURFACE surface, COLORREF color) {
    if (!surface) return E_FAIL;
    const uint32_t value = MatchColor(surface, color);
    DDCOLORKEY key = {value, value};
    return surface->SetColorKey(DDCKEY_SRCBLT, &key);
}
