#include "gfx/display.h"

#include <cstdio>

#include "gfx/bitmap.h"
#include "gfx/sprites.h"

namespace {

constexpr uint32_t SCREEN_WIDTH = 640;
constexpr uint32_t SCREEN_HEIGHT = 480;
// The sheet's last cell column ends at x = 627; the lowest pixel the game
// copies from it is the crater's bottom row, y = 107.
constexpr uint32_t SHEET_MIN_WIDTH = SHEET_COLUMNS * CELL_PITCH - 1;
constexpr uint32_t SHEET_MIN_HEIGHT = 108;

// True when the surface is exactly (or, unless `exact`, at least) this
// size. A surface that is not is released and its handle cleared.
bool HasSize(LPDIRECTDRAWSURFACE& surface, uint32_t width, uint32_t height, bool exact) {
    if (!surface) return false;
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
    const bool fits = surface->GetSurfaceDesc(&desc) == DD_OK &&
                      (exact ? desc.dwWidth == width && desc.dwHeight == height
                             : desc.dwWidth >= width && desc.dwHeight >= height);
    if (!fits) {
        surface->Release();
        surface = nullptr;
    }
    return fits;
}

}  // namespace

LPDIRECTDRAW DisplayDevice = nullptr;
LPDIRECTDRAWSURFACE PrimarySurface = nullptr;
LPDIRECTDRAWSURFACE BackBuffer = nullptr;
LPDIRECTDRAWSURFACE BackgroundSurface = nullptr;
LPDIRECTDRAWSURFACE SpriteSheetSurface = nullptr;
LPDIRECTDRAWPALETTE GamePalette = nullptr;

int32_t InitDisplay(HWND window) {
    if (DirectDrawCreate(nullptr, &DisplayDevice, nullptr) != DD_OK) return 1;
    if (DisplayDevice->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK)
        return 2;
    if (DisplayDevice->SetDisplayMode(640, 480, 8) != DD_OK) return 3;

    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    if (DisplayDevice->CreateSurface(&desc, &PrimarySurface, nullptr) != DD_OK) return 4;

    DDSCAPS caps = {DDSCAPS_BACKBUFFER};
    if (PrimarySurface->GetAttachedSurface(&caps, &BackBuffer) != DD_OK) return 5;

    // Without a palette the display keeps the colours it has.
    GamePalette = LoadBitmapPalette(DisplayDevice, "BMP1");
    if (GamePalette) PrimarySurface->SetPalette(GamePalette);

    // Every frame copies a 640 x 480 background and sprites from cells up to
    // the sheet's bottom row; a picture of another size would make each of
    // those copies fail and show nothing, without a word. Such a title
    // picture or too small a sheet is refused like an unreadable one.
    BackgroundSurface = LoadBitmapSurface(DisplayDevice, "BMP1", 0, 0);
    if (!HasSize(BackgroundSurface, SCREEN_WIDTH, SCREEN_HEIGHT, true)) return 6;
    SpriteSheetSurface = LoadBitmapSurface(DisplayDevice, "BMP3", 0, 0);
    if (!HasSize(SpriteSheetSurface, SHEET_MIN_WIDTH, SHEET_MIN_HEIGHT, false)) return 7;
    return 0;
}

int32_t ReportDisplayFailure(HWND window, int32_t checkpoint) {
    ReleaseDisplay();
    char text[64];
    std::snprintf(text, sizeof(text), "DirectDraw Init Failed on Position %d",
                  static_cast<int>(checkpoint));
    MessageBoxA(window, text, "-- ZORVA --", MB_OK);
    DestroyWindow(window);
    return 0;
}

void ReleaseDisplay() {
    if (!DisplayDevice) return;
    if (PrimarySurface) {
        PrimarySurface->Release();
        PrimarySurface = nullptr;
    }
    if (BackgroundSurface) {
        BackgroundSurface->Release();
        BackgroundSurface = nullptr;
    }
    if (GamePalette) {
        GamePalette->Release();
        GamePalette = nullptr;
    }
    DisplayDevice->Release();
    DisplayDevice = nullptr;
    // The back buffer went with the primary surface and the sprite sheet
    // with the DirectDraw object. Left set, both handles would point at freed
    // objects; clearing them keeps a late use from touching freed memory.
    BackBuffer = nullptr;
    SpriteSheetSurface = nullptr;
}

HRESULT RestoreSurfaces() {
    if (!PrimarySurface || !BackgroundSurface) return E_FAIL;
    HRESULT status = PrimarySurface->Restore();
    if (status != DD_OK) return status;
    status = BackgroundSurface->Restore();
    if (status != DD_OK) return status;
    ReloadBitmap(BackgroundSurface, "BMP1");
    // Our display loses every surface at once, the sprite sheet included;
    // without its picture back no sprite or letter would be drawn again.
    if (SpriteSheetSurface && SpriteSheetSurface->IsLost() != DD_OK) {
        if (SpriteSheetSurface->Restore() == DD_OK) ReloadBitmap(SpriteSheetSurface, "BMP3");
    }
    return DD_OK;
}
