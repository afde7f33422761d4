/*
 * Implements an 8-bit surface over one heap pixel block: keyed and plain copies, page flipping,
 * direct pixel access, device contexts and recovery after a loss. Two states gate the pixel
 * operations: a lost surface refuses them until Restore, and a lock or an outstanding device
 * context makes it busy for copies, flips and further locks. A blit checks both surfaces, then the
 * rectangle, then the key, before it writes a byte. Flip exchanges pixel pointers with the
 * attached back buffer and hands the new front to the host.
 */
#include "gfx/ddraw/surface.h"

#include <cstring>

#include "gfx/ddraw/ddraw.h"
#include "gfx/ddraw/gdi_internal.h"
#include "gfx/ddraw/keyed_copy.h"
#include "platform/host.h"
#include "platform/fault_injection.h"

// Takes over pixels, which must come from new[] because the destructor frees it with delete[]. The
// pitch is the width rounded up to a multiple of 4: 627 gives 630 & ~3 = 628, while 640 stays 640.
IDirectDrawSurface::IDirectDrawSurface(IDirectDraw* owner, int width, int height, uint8_t* pixels,
                                       uint32_t caps)
    : owner_(owner),
      width_(width),
      height_(height),
      pitch_((width + 3) & ~3),
      pixels_(pixels),
      caps_(caps) {}

IDirectDrawSurface::~IDirectDrawSurface() {
    if (palette_) palette_->Release();
    delete[] pixels_;
}

void IDirectDrawSurface::MarkLost() { lost_ = true; }

HRESULT IDirectDrawSurface::IsLost() const { return lost_ ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface::BltFast(int32_t x, int32_t y, IDirectDrawSurface* src,
                                    const RECT* srcRect, uint32_t flags) {
    if (!src || (flags & ~DDBLTFAST_SRCCOLORKEY) != 0) return DDERR_INVALIDPARAMS;
    if (lost_ || src->lost_) return DDERR_SURFACELOST;
    if (Busy() || src->Busy()) return DDERR_SURFACEBUSY;
    const RECT r = srcRect ? *srcRect : RECT{0, 0, src->width_, src->height_};
    // 64-bit sums: positions near the int32 limits must not wrap into range.
    const int64_t w = static_cast<int64_t>(r.right) - r.left;
    const int64_t h = static_cast<int64_t>(r.bottom) - r.top;
    // The source rectangle must lie wholly in src and the shifted one wholly in this surface;
    // touching the edge is allowed since right and bottom are exclusive. With x = 2147483647 and w
    // = 1 the 64-bit sum is 2147483648, so it is refused.
    if (w < 0 || h < 0 || r.left < 0 || r.top < 0 || r.right > src->width_ ||
        r.bottom > src->height_ || x < 0 || y < 0 || x + w > width_ || y + h > height_)
        return DDERR_INVALIDRECT;
    const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0;
    if (keyed && !src->hasKey_) return DDERR_NOCOLORKEY;
    // An empty rectangle succeeds only after the checks above, so a keyed copy from a source
    // without a key fails even when nothing would be copied.
    if (w == 0 || h == 0) return DD_OK;
    const uint8_t* from = src->pixels_ + r.top * src->pitch_ + r.left;
    uint8_t* to = pixels_ + y * pitch_ + x;
    if (!keyed) {
        for (int64_t row = 0; row < h; ++row)
            std::memmove(to + row * pitch_, from + row * src->pitch_, static_cast<size_t>(w));
        return DD_OK;
    }
    const keyed_copy::Rect rect{
        to, pitch_, from, src->pitch_, static_cast<size_t>(w), static_cast<size_t>(h)};
    // A surface copied onto itself may read pixels the copy already wrote,
    // which only the pixel-by-pixel order gives the same way every time.
    if (src == this)
        keyed_copy::CopyKeyedBytewise(rect, src->key_.dwColorSpaceLowValue,
                                      src->key_.dwColorSpaceHighValue);
    else
        keyed_copy::CopyKeyed(rect, src->key_.dwColorSpaceLowValue,
                              src->key_.dwColorSpaceHighValue);
    return DD_OK;
}

HRESULT IDirectDrawSurface::Flip(IDirectDrawSurface* target, uint32_t flags) {
    if (target || flags != 0) return DDERR_INVALIDPARAMS;
    if (!backBuffer_) return DDERR_NOTFLIPPABLE;
    if (lost_ || backBuffer_->lost_) return DDERR_SURFACELOST;
    if (Busy() || backBuffer_->Busy()) return DDERR_SURFACEBUSY;
    // Only the pointers change places, so both surface objects stay valid for their holders, but a
    // pointer obtained from Pixels() or Lock before the flip now belongs to the other surface. The
    // back buffer then holds the previously shown frame.
    uint8_t* shown = backBuffer_->pixels_;
    backBuffer_->pixels_ = pixels_;
    pixels_ = shown;
    host::Rgb colors[256];
    // Colours come from the owner's display palette, not from this surface's palette_.
    const PALETTEENTRY* entries = owner_->DisplayPalette();
    for (int i = 0; i < 256; ++i)
        colors[i] = host::Rgb{entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
    host::Present(pixels_, pitch_, colors);
    return DD_OK;
}

HRESULT IDirectDrawSurface::Restore() {
    // A surface that is not lost keeps its pixels, so calling this without a loss clears nothing.
    if (lost_) {
        std::memset(pixels_, 0, static_cast<size_t>(pitch_) * height_);
        lost_ = false;
    }
    if (backBuffer_) return backBuffer_->Restore();
    return DD_OK;
}

HRESULT IDirectDrawSurface::Lock(const RECT* rect, DDSURFACEDESC* desc, uint32_t, void*) {
    if (rect || !desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    if (lost_) return DDERR_SURFACELOST;
    if (Busy()) return DDERR_SURFACEBUSY;
    // Must come before lpSurface is set, because GetSurfaceDesc nulls that field. Its result can
    // be ignored: desc and dwSize were already checked above.
    GetSurfaceDesc(desc);
    desc->lpSurface = pixels_;
    locked_ = true;
    return DD_OK;
}

HRESULT IDirectDrawSurface::Unlock(void*) {
    if (!locked_) return DDERR_NOTLOCKED;
    // Cleared even when the surface was lost while locked; otherwise it would stay busy after
    // Restore.
    locked_ = false;
    return lost_ ? DDERR_SURFACELOST : DD_OK;
}

HRESULT IDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC* desc) const {
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc->dwWidth = static_cast<uint32_t>(width_);
    desc->dwHeight = static_cast<uint32_t>(height_);
    desc->lPitch = pitch_;
    desc->dwBackBufferCount = backBuffer_ ? 1 : 0;
    desc->lpSurface = nullptr;
    desc->ddpfPixelFormat = DDPIXELFORMAT{sizeof(DDPIXELFORMAT), 0, 8};
    desc->ddsCaps.dwCaps = caps_;
    return DD_OK;
}

HRESULT IDirectDrawSurface::SetColorKey(uint32_t flags, const DDCOLORKEY* key) {
    if (flags != DDCKEY_SRCBLT) return DDERR_INVALIDPARAMS;
    if (!key) {
        hasKey_ = false;
        return DD_OK;
    }
    // The range is stored unchecked. One with low above high hides no pixel when copied.
    key_ = *key;
    hasKey_ = true;
    return DD_OK;
}

HRESULT IDirectDrawSurface::GetColorKey(uint32_t flags, DDCOLORKEY* key) const {
    if (flags != DDCKEY_SRCBLT || !key) return DDERR_INVALIDPARAMS;
    if (!hasKey_) return DDERR_NOCOLORKEY;
    *key = key_;
    return DD_OK;
}

HRESULT IDirectDrawSurface::GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** out) {
    if (!caps || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (platform::FaultInjected(platform::Fault::GetAttachedSurface)) return E_FAIL;
    // The caps must equal DDSCAPS_BACKBUFFER exactly; any additional bit gives DDERR_NOTFOUND.
    if (caps->dwCaps != DDSCAPS_BACKBUFFER || !backBuffer_) return DDERR_NOTFOUND;
    backBuffer_->AddRef();
    *out = backBuffer_;
    return DD_OK;
}

HRESULT IDirectDrawSurface::SetPalette(IDirectDrawPalette* palette) {
    // The new palette is referenced before the old one is released, so setting the same palette
    // again cannot drop its last reference.
    if (palette) palette->AddRef();
    if (palette_) palette_->Release();
    palette_ = palette;
    return DD_OK;
}

HRESULT IDirectDrawSurface::GetDC(HDC* dc) {
    if (!dc) return DDERR_INVALIDPARAMS;
    *dc = nullptr;
    if (lost_) return DDERR_SURFACELOST;
    // Tested apart from locked_, instead of through Busy(), so that a second request gets its own
    // error code.
    if (dc_) return DDERR_DCALREADYCREATED;
    if (locked_) return DDERR_SURFACEBUSY;
    dc_ = AcquireSurfaceDC(this);
    if (!dc_) return DDERR_OUTOFMEMORY;
    *dc = dc_;
    return DD_OK;
}

HRESULT IDirectDrawSurface::ReleaseDC(HDC dc) {
    // The pool is asked only when dc is this surface's own context; on failure dc_ is kept and the
    // surface stays busy. Loss is not tested, so a context can still be given back after one.
    if (!dc || dc != dc_ || !ReturnSurfaceDC(dc, this)) return DDERR_NODC;
    dc_ = nullptr;
    return DD_OK;
}

uint32_t IDirectDrawSurface::AddRef() { return ++refs_; }

uint32_t IDirectDrawSurface::Release() {
    if (--refs_ > 0) return refs_;
    // No member is read after the owner is told, hence the literal 0 below.
    owner_->Forget(this);
    return 0;
}
