#pragma once
// Pictures and the palette: each picture is looked up among the compiled-in
// bitmap resources by name, then as a bitmap file of that name. Colours
// reach a surface through the nearest colour of the display palette.

#include <cstdint>

#include "gfx/ddraw/ddraw.h"
#include "gfx/ddraw/gdi.h"

// A new off-screen surface holding the picture (width and height 0: the
// picture's own size), or null.
LPDIRECTDRAWSURFACE LoadBitmapSurface(LPDIRECTDRAW device, const char* name, int32_t width,
                                      int32_t height);
// Copies the picture into an existing surface: the copy's GetDC status, or
// E_FAIL when there is no such picture (the surface then keeps its pixels).
HRESULT ReloadBitmap(LPDIRECTDRAWSURFACE surface, const char* name);
// Scales the bitmap's rectangle (width or height 0: the bitmap's own) over
// the whole surface.
HRESULT CopyBitmapToSurface(LPDIRECTDRAWSURFACE surface, HBITMAP bitmap, int32_t srcX, int32_t srcY,
                            int32_t srcWidth, int32_t srcHeight);
// A 256-entry palette from the picture's colour table; entries the table
// does not give, or all of them when it has no usable table, are the
// default colour cube. Null when the palette object cannot be made.
LPDIRECTDRAWPALETTE LoadBitmapPalette(LPDIRECTDRAW device, const char* name);
// The raw pixel value the colour gets on the surface (found by writing it
// at pixel (0, 0), which is put back), or CLR_INVALID.
uint32_t MatchColor(LPDIRECTDRAWSURFACE surface, COLORREF color);
// Makes the colour's pixel value the surface's one transparent source value.
HRESULT SetColorKeyRGB(LPDIRECTDRAWSURFACE surface, COLORREF color);
