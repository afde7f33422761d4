#pragma once
// Our software DirectDraw: one object per display, owning 8-bit surfaces
// and palettes in ordinary memory. The primary surface is shown through the
// back end's presenter when it is flipped.

#include "gfx/ddraw/ddraw_types.h"
#include "gfx/ddraw/palette.h"
#include "gfx/ddraw/surface.h"
#include "platform/win32/win32.h"

class IDirectDraw {
public:
    HRESULT SetCooperativeLevel(HWND window, uint32_t flags);
    HRESULT SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel);
    HRESULT CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer);
    HRESULT CreatePalette(uint32_t flags, const PALETTEENTRY* entries, IDirectDrawPalette** out,
                          void* outer);
    uint32_t AddRef();
    // Freeing the object frees every surface and palette it still owns and
    // gives the screen back.
    uint32_t Release();

    // The colours GDI converts into: the palette on the primary surface, or
    // the default colour cube while none is set.
    const PALETTEENTRY* DisplayPalette() const;
    // Marks every surface of this object lost.
    void LoseSurfaces();

private:
    friend HRESULT DirectDrawCreate(void*, IDirectDraw**, void*);
    friend class IDirectDrawSurface;
    friend class IDirectDrawPalette;
    IDirectDraw();
    ~IDirectDraw();
    bool Adopt(IDirectDrawSurface* surface);
    void Forget(IDirectDrawSurface* surface);
    bool Adopt(IDirectDrawPalette* palette);
    void Forget(IDirectDrawPalette* palette);

    static constexpr int kMaxSurfaces = 16;
    static constexpr int kMaxPalettes = 8;
    uint32_t refs_ = 1;
    bool exclusive_ = false;
    bool modeSet_ = false;
    IDirectDrawSurface* primary_ = nullptr;
    IDirectDrawSurface* surfaces_[kMaxSurfaces] = {};
    IDirectDrawPalette* palettes_[kMaxPalettes] = {};
    PALETTEENTRY cube_[256];
};

// Creates the DirectDraw object of the one display. Driver and outer object
// must be null.
HRESULT DirectDrawCreate(void* driver, IDirectDraw** out, void* outer);

// Takes the memory of every surface away, as a display that was switched
// away from would: each surface reports DDERR_SURFACELOST until restored.
// The back end reports the loss of its renderer through this.
void LoseAllSurfaces();
