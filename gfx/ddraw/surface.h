#pragma once
// An 8-bit surface of our DirectDraw layer: the primary surface with its one
// back buffer, or an off-screen surface.

#include "gfx/ddraw/ddraw_types.h"
#include "gfx/ddraw/gdi.h"

class IDirectDrawSurface {
public:
    // Copies srcRect (right and bottom exclusive; null: the whole source) of
    // src to (x, y). No clipping: a rectangle that is inverted or reaches
    // past either surface's edge is refused whole with DDERR_INVALIDRECT.
    // With DDBLTFAST_SRCCOLORKEY, source pixels inside the source's colour
    // key are skipped.
    HRESULT BltFast(int32_t x, int32_t y, IDirectDrawSurface* src, const RECT* srcRect,
                    uint32_t flags);
    // Primary only: the back buffer becomes the front and is presented. The
    // present blocks until the host took the frame, so this never returns
    // DDERR_WASSTILLDRAWING.
    HRESULT Flip(IDirectDrawSurface* target, uint32_t flags);
    HRESULT IsLost() const;
    // Gives a lost surface its memory back (the primary brings its back
    // buffer along); the pixels are cleared, the picture must be reloaded.
    HRESULT Restore();
    HRESULT Lock(const RECT* rect, DDSURFACEDESC* desc, uint32_t flags, void* event);
    HRESULT Unlock(void* rect);
    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) const;
    HRESULT SetColorKey(uint32_t flags, const DDCOLORKEY* key);
    HRESULT GetColorKey(uint32_t flags, DDCOLORKEY* key) const;
    HRESULT GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** out);
    HRESULT SetPalette(IDirectDrawPalette* palette);
    HRESULT GetDC(HDC* dc);
    HRESULT ReleaseDC(HDC dc);
    uint32_t AddRef();
    uint32_t Release();

    // For our GDI and for tests: the pixels as they are, lost or not.
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    uint8_t* Pixels() { return pixels_; }
    const uint8_t* Pixels() const { return pixels_; }
    IDirectDraw* Owner() const { return owner_; }

private:
    friend class IDirectDraw;
    IDirectDrawSurface(IDirectDraw* owner, int width, int height, uint8_t* pixels, uint32_t caps);
    ~IDirectDrawSurface();
    bool Busy() const { return locked_ || dc_ != nullptr; }
    void MarkLost();

    IDirectDraw* owner_;
    int width_;
    int height_;
    int pitch_;
    uint8_t* pixels_;
    uint32_t caps_;
    uint32_t refs_ = 1;
    bool lost_ = false;
    bool locked_ = false;
    bool hasKey_ = false;
    DDCOLORKEY key_ = {0, 0};
    HDC dc_ = nullptr;
    IDirectDrawPalette* palette_ = nullptr;
    IDirectDrawSurface* backBuffer_ = nullptr;  // primary: its attached buffer
};
