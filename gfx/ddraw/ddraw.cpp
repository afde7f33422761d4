/*
 * Creates the software display devices and keeps track of what they own, in fixed tables of slots.
 * A caller asks for the exclusive level, then the display mode, then the primary surface, because
 * each step checks the flag set by the one before; offscreen surfaces and palettes need neither
 * flag. Adopt enters a new surface or palette in a free slot, and Forget empties the slot and
 * deletes the object, so the slots show what a device still has to free. A display loss travels
 * from the platform's handler through g_devices to the surfaces.
 */
#include "gfx/ddraw/ddraw.h"

#include <new>

#include "platform/host.h"
#include "platform/display_loss.h"
#include "platform/fault_injection.h"

namespace {

constexpr int kMaxDevices = 4;
constexpr int kMaxSurfaceSide = 16384;
// A device stays here from its creation until its destructor runs, which is how LoseAllSurfaces
// reaches it. The table holds no reference of its own.
IDirectDraw* g_devices[kMaxDevices] = {};

}  // namespace

IDirectDraw::IDirectDraw() { FillDefaultColorCube(cube_); }

IDirectDraw::~IDirectDraw() {
    // The primary first: it takes its back buffer along.
    if (primary_) Forget(primary_);
    // Forget has already emptied the slots of the primary and its back buffer, so this loop cannot
    // delete them a second time.
    for (IDirectDrawSurface*& s : surfaces_)
        if (s) Forget(s);
    for (IDirectDrawPalette*& p : palettes_)
        if (p) Forget(p);
    // Without this, a later display loss would call into the deleted device, and its slot would
    // stay taken.
    for (IDirectDraw*& d : g_devices)
        if (d == this) d = nullptr;
}

HRESULT DirectDrawCreate(void* driver, IDirectDraw** out, void* outer) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (driver || outer) return DDERR_INVALIDPARAMS;
    if (platform::FaultInjected(platform::Fault::DirectDrawCreate)) return E_FAIL;
    int slot = 0;
    while (slot < kMaxDevices && g_devices[slot]) ++slot;
    if (slot == kMaxDevices) return DDERR_OUTOFMEMORY;
    IDirectDraw* device = new (std::nothrow) IDirectDraw();
    if (!device) return DDERR_OUTOFMEMORY;
    g_devices[slot] = device;
    // Every new device sets the same handler. It can stay set after the last device is gone, since
    // it then finds only empty slots.
    platform::SetDisplayLossHandler(&LoseAllSurfaces);
    *out = device;
    return DD_OK;
}

void LoseAllSurfaces() {
    for (IDirectDraw* d : g_devices)
        if (d) d->LoseSurfaces();
}

void IDirectDraw::LoseSurfaces() {
    for (IDirectDrawSurface* s : surfaces_)
        if (s) s->MarkLost();
}

HRESULT IDirectDraw::SetCooperativeLevel(HWND, uint32_t flags) {
    if (platform::FaultInjected(platform::Fault::SetCooperativeLevel)) return E_FAIL;
    if ((flags & ~(DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) != 0) return DDERR_INVALIDPARAMS;
    // A call without DDSCL_EXCLUSIVE takes the exclusive level away again but leaves modeSet_ as
    // it was.
    exclusive_ = (flags & DDSCL_EXCLUSIVE) != 0;
    return DD_OK;
}

HRESULT IDirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    if (platform::FaultInjected(platform::Fault::SetDisplayMode)) return E_FAIL;
    if (!exclusive_) return DDERR_NOEXCLUSIVEMODE;
    if (width != static_cast<uint32_t>(host::kScreenWidth) ||
        height != static_cast<uint32_t>(host::kScreenHeight) || bitsPerPixel != 8)
        return DDERR_INVALIDMODE;
    modeSet_ = true;
    return DD_OK;
}

HRESULT IDirectDraw::CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** out,
                                   void* outer) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!desc || outer || desc->dwSize != sizeof(DDSURFACEDESC) || !(desc->dwFlags & DDSD_CAPS))
        return DDERR_INVALIDPARAMS;
    const uint32_t caps = desc->ddsCaps.dwCaps;
    const bool primary = (caps & DDSCAPS_PRIMARYSURFACE) != 0;
    int width = 0;
    int height = 0;
    if (primary) {
        if (platform::FaultInjected(platform::Fault::CreatePrimarySurface)) return E_FAIL;
        // The one flipping chain this layer offers: one back buffer.
        const uint32_t chain = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        if (caps != chain || !(desc->dwFlags & DDSD_BACKBUFFERCOUNT) ||
            desc->dwBackBufferCount != 1)
            return DDERR_INVALIDPARAMS;
        if (!modeSet_) return DDERR_NOEXCLUSIVEMODE;
        if (primary_) return DDERR_INVALIDPARAMS;
        width = host::kScreenWidth;
        height = host::kScreenHeight;
    } else {
        if (caps != DDSCAPS_OFFSCREENPLAIN || !(desc->dwFlags & DDSD_WIDTH) ||
            !(desc->dwFlags & DDSD_HEIGHT))
            return DDERR_INVALIDPARAMS;
        if (desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > kMaxSurfaceSide ||
            desc->dwHeight > kMaxSurfaceSide)
            return DDERR_INVALIDPARAMS;
        width = static_cast<int>(desc->dwWidth);
        height = static_cast<int>(desc->dwHeight);
    }
    // Room is counted before anything is allocated: a primary needs two slots, the second for its
    // back buffer. That is why the results of Adopt can be ignored further down.
    int free = 0;
    for (IDirectDrawSurface* s : surfaces_)
        if (!s) ++free;
    if (free < (primary ? 2 : 1)) return DDERR_OUTOFMEMORY;

    // Rows are padded to a multiple of 4 bytes: a width of 5 gives (5 + 3) & ~3 = 8, so a 5 by 2
    // surface takes 16 bytes.
    const size_t bytes = static_cast<size_t>((width + 3) & ~3) * static_cast<size_t>(height);
    IDirectDrawSurface* surface = nullptr;
    IDirectDrawSurface* back = nullptr;
    uint8_t* pixels = new (std::nothrow) uint8_t[bytes]();
    if (pixels) surface = new (std::nothrow) IDirectDrawSurface(this, width, height, pixels, caps);
    if (!surface) {
        delete[] pixels;
        return DDERR_OUTOFMEMORY;
    }
    if (primary) {
        uint8_t* backPixels = new (std::nothrow) uint8_t[bytes]();
        if (backPixels)
            back = new (std::nothrow)
                IDirectDrawSurface(this, width, height, backPixels,
                                   DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
        if (!back) {
            delete[] backPixels;
            delete surface;
            return DDERR_OUTOFMEMORY;
        }
        // Forget follows this link to free the back buffer together with the primary.
        surface->backBuffer_ = back;
        primary_ = surface;
    }
    Adopt(surface);
    if (back) Adopt(back);
    *out = surface;
    return DD_OK;
}

HRESULT IDirectDraw::CreatePalette(uint32_t flags, const PALETTEENTRY* entries,
                                   IDirectDrawPalette** out, void* outer) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (flags != DDPCAPS_8BIT || !entries || outer) return DDERR_INVALIDPARAMS;
    IDirectDrawPalette* palette = new (std::nothrow) IDirectDrawPalette(this, entries);
    if (!palette) return DDERR_OUTOFMEMORY;
    // With all palette slots taken nothing would own the new palette, so it is deleted here.
    if (!Adopt(palette)) {
        delete palette;
        return DDERR_OUTOFMEMORY;
    }
    *out = palette;
    return DD_OK;
}

uint32_t IDirectDraw::AddRef() { return ++refs_; }

uint32_t IDirectDraw::Release() {
    if (--refs_ > 0) return refs_;
    delete this;
    return 0;
}

const PALETTEENTRY* IDirectDraw::DisplayPalette() const {
    if (primary_ && primary_->palette_) return primary_->palette_->Entries();
    return cube_;
}

bool IDirectDraw::Adopt(IDirectDrawSurface* surface) {
    for (IDirectDrawSurface*& s : surfaces_)
        if (!s) {
            s = surface;
            return true;
        }
    return false;
}

// The slot is cleared before the delete, so the table never keeps a pointer to a freed surface.
// For the primary the call repeats itself once for the back buffer, which must happen while the
// primary still exists, as the link is read from it.
void IDirectDraw::Forget(IDirectDrawSurface* surface) {
    for (IDirectDrawSurface*& s : surfaces_)
        if (s == surface) s = nullptr;
    if (surface == primary_) {
        primary_ = nullptr;
        if (surface->backBuffer_) Forget(surface->backBuffer_);
    }
    delete surface;
}

bool IDirectDraw::Adopt(IDirectDrawPalette* palette) {
    for (IDirectDrawPalette*& p : palettes_)
        if (!p) {
            p = palette;
            return true;
        }
    return false;
}

void IDirectDraw::Forget(IDirectDrawPalette* palette) {
    for (IDirectDrawPalette*& p : palettes_)
        if (p == palette) p = nullptr;
    delete palette;
}
