/*
 * Paints the background surface black through GDI or copies a picture onto it; both functions
 * return nothing, so a failed GetDC or a refused picture leaves no sign for the caller.
 */
#include "gfx/background.h"

#include "gfx/bitmap.h"
#include "gfx/display.h"
#include "platform/host.h"

void FillBackgroundBlack(const BlackPenBrush& black) {
    HDC dc = nullptr;
    if (BackgroundSurface->GetDC(&dc) != DD_OK) return;
    SelectObject(dc, black.brush);
    SelectObject(dc, black.pen);
    Rectangle(dc, 0, 0, host::kScreenWidth, host::kScreenHeight);
    BackgroundSurface->ReleaseDC(dc);
}

void LoadBackgroundPicture(const char* name) { ReloadBitmap(BackgroundSurface, name); }
