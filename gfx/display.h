#pragma once
// The display: the DirectDraw object, the flipping 640 x 480 x 8 primary
// surface with its back buffer, the game palette and the two off-screen
// surfaces holding the background picture and the sprite sheet. Set up in
// seven numbered checkpoints, released in a fixed order, restored after a
// loss.

#include <cstdint>

#include "gfx/ddraw/ddraw.h"
#include "platform/win32/win32.h"

extern LPDIRECTDRAW DisplayDevice;
extern LPDIRECTDRAWSURFACE PrimarySurface;
extern LPDIRECTDRAWSURFACE BackBuffer;
extern LPDIRECTDRAWSURFACE BackgroundSurface;
extern LPDIRECTDRAWSURFACE SpriteSheetSurface;
extern LPDIRECTDRAWPALETTE GamePalette;

// 0 when the display is up, else the number (1 to 7) of the first
// checkpoint that failed; what was made before it stays for ReleaseDisplay.
int32_t InitDisplay(HWND window);
// Releases the display, shows "DirectDraw Init Failed on Position n",
// destroys the window; returns 0 for the start-up to pass on.
int32_t ReportDisplayFailure(HWND window, int32_t checkpoint);
// Primary surface, background surface, palette, DirectDraw object, in this
// order. Safe to call again.
void ReleaseDisplay();
// Gives the lost surfaces their memory back and reloads their pictures.
HRESULT RestoreSurfaces();
