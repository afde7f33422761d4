// The picture loader over any bytes: the palette from the colour table, a
// surface of the picture's size, a copy stretched over another surface and
// a reload, with the colour key matched on the result. Each input is read as
// a compiled-in resource and as a file.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "gfx/bitmap.h"
#include "gfx/ddraw/ddraw.h"
#include "gfx/ddraw/gdi.h"

namespace {

constexpr char kName[] = "FUZZPICTURE";

LPDIRECTDRAW g_device = nullptr;
LPDIRECTDRAWSURFACE g_target = nullptr;  // 64 x 48, for the stretched copy

LPDIRECTDRAWSURFACE NewSurface(uint32_t width, uint32_t height) {
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = width;
    desc.dwHeight = height;
    LPDIRECTDRAWSURFACE surface = nullptr;
    fuzz::Require(g_device->CreateSurface(&desc, &surface, nullptr) == DD_OK);
    return surface;
}

void LoadEveryWay() {
    LPDIRECTDRAWPALETTE palette = LoadBitmapPalette(g_device, kName);
    if (palette) palette->Release();

    LPDIRECTDRAWSURFACE surface = LoadBitmapSurface(g_device, kName, 0, 0);
    if (surface) {
        SetColorKeyRGB(surface, RGB(0, 0, 0));
        // Same size: the reload copies the picture again.
        fuzz::Require(ReloadBitmap(surface, kName) == DD_OK);
        surface->Release();
    }

    HBITMAP bitmap =
        LoadImageA(GetModuleHandleA(nullptr), kName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!bitmap)
        bitmap =
            LoadImageA(nullptr, kName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
    if (bitmap) {
        CopyBitmapToSurface(g_target, bitmap, 0, 0, 0, 0);
        CopyBitmapToSurface(g_target, bitmap, 3, 2, 5, 7);  // a part, scaled up
        DeleteObject(bitmap);
    } else {
        fuzz::Require(!surface);  // what the surface loader read, this reads too
    }
    ReloadBitmap(g_target, kName);
    MatchColor(g_target, RGB(255, 255, 255));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::EnterScratchFolder(argc, argv);
    fuzz::Require(DirectDrawCreate(nullptr, &g_device, nullptr) == DD_OK);
    g_target = NewSurface(64, 48);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ServeAsResource(kName, platform::ResourceType::Bitmap, data, size);
    LoadEveryWay();
    fuzz::ServeAsFile(kName, data, size);
    LoadEveryWay();
    return 0;
}
