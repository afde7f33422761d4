// Loading pictures into surfaces.

#include "gfx/bitmap.h"
#include "gfx/bitmap_source.h"
#include "platform/win32/win32.h"

// The name is tried as a resource of the running module first, so a compiled-in picture wins over
// a file of the same name. The caller owns the returned handle and must delete it.
HBITMAP LoadPicture(const char* name, int32_t width, int32_t height) {
    HBITMAP bitmap = LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, width, height,
                                LR_CREATEDIBSECTION);
    if (!bitmap)
        bitmap = LoadImageA(nullptr, name, IMAGE_BITMAP, width, height,
                            LR_CREATEDIBSECTION | LR_LOADFROMFILE);
    return bitmap;
}

namespace {

// A null surface or a failed description query counts as a different size, so ReloadBitmap refuses
// the copy. The unsigned surface sides are widened to 64 bits to compare with the signed bitmap
// sides without wrapping.
bool SameSize(LPDIRECTDRAWSURFACE surface, HBITMAP bitmap) {
    if (!surface) return false;
    BITMAP bm = {};
    GetObjectA(bitmap, sizeof(bm), &bm);
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
    if (surface->GetSurfaceDesc(&desc) != DD_OK) return false;
    return static_cast<int64_t>(desc.dwWidth) == bm.bmWidth &&
           static_cast<int64_t>(desc.dwHeight) == bm.bmHeight;
}

}  // namespace

LPDIRECTDRAWSURFACE LoadBitmapSurface(LPDIRECTDRAW device, const char* name, int32_t width,
                                      int32_t height) {
    if (!device) return nullptr;
    HBITMAP bitmap = LoadPicture(name, width, height);
    if (!bitmap) return nullptr;
    BITMAP bm = {};
    GetObjectA(bitmap, sizeof(bm), &bm);

    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    // The surface is sized from the bitmap actually loaded, not from the arguments, which may be
    // 0.
    desc.dwWidth = static_cast<uint32_t>(bm.bmWidth);
    desc.dwHeight = static_cast<uint32_t>(bm.bmHeight);
    LPDIRECTDRAWSURFACE surface = nullptr;
    if (device->CreateSurface(&desc, &surface, nullptr) != DD_OK) {
        DeleteObject(bitmap);
        return nullptr;
    }
    // Four zeros select the whole bitmap, and since both sizes match here, the stretch copies
    // pixel for pixel.
    CopyBitmapToSurface(surface, bitmap, 0, 0, 0, 0);
    DeleteObject(bitmap);
    return surface;
}

HRESULT ReloadBitmap(LPDIRECTDRAWSURFACE surface, const char* name) {
    HBITMAP bitmap = LoadPicture(name, 0, 0);
    if (!bitmap) {
        OutputDebugStringA("handle is null\n");
        return E_FAIL;
    }
    // A picture of another size would be stretched over the surface, and a
    // replaced help picture of the wrong size would show distorted. It is
    // refused like an unreadable one: the surface keeps its pixels.
    if (!SameSize(surface, bitmap)) {
        OutputDebugStringA("picture size differs\n");
        DeleteObject(bitmap);
        return E_FAIL;
    }
    const HRESULT status = CopyBitmapToSurface(surface, bitmap, 0, 0, 0, 0);
    if (status != DD_OK) OutputDebugStringA("ddcopybitmap failed\n");
    DeleteObject(bitmap);
    return status;
}

HRESULT CopyBitmapToSurface(LPDIRECTDRAWSURFACE surface, HBITMAP bitmap, int32_t srcX, int32_t srcY,
                            int32_t srcWidth, int32_t srcHeight) {
    if (!bitmap || !surface) return E_FAIL;
    // A lost surface must be restored before GetDC can reach its pixels.
    surface->Restore();
    HDC image = CreateCompatibleDC(nullptr);
    if (!image) OutputDebugStringA("createcompatible dc failed\n");
    SelectObject(image, bitmap);
    BITMAP bm = {};
    GetObjectA(bitmap, sizeof(bm), &bm);
    // Each zero side is replaced on its own by the bitmap's full side; the source offset is not
    // subtracted from it.
    if (srcWidth == 0) srcWidth = bm.bmWidth;
    if (srcHeight == 0) srcHeight = bm.bmHeight;

    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
    surface->GetSurfaceDesc(&desc);

    HDC target = nullptr;
    // This status alone is the function's result; what StretchBlt returns is not passed on.
    const HRESULT status = surface->GetDC(&target);
    if (status == DD_OK) {
        StretchBlt(target, 0, 0, static_cast<int32_t>(desc.dwWidth),
                   static_cast<int32_t>(desc.dwHeight), image, srcX, srcY, srcWidth, srcHeight,
                   SRCCOPY);
        surface->ReleaseDC(target);
    }
    // The memory DC goes first, because the callers delete the bitmap next and GDI does not delete
    // a bitmap still selected into a DC.
    DeleteDC(image);
    return status;
}
