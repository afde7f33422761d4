#pragma once
// What our DirectDraw surfaces need from the GDI side: a device context
// bound to a surface, taken from and given back to a fixed pool.

#include "gfx/ddraw/gdi.h"

class IDirectDrawSurface;

// Null when every context of the pool is in use.
HDC AcquireSurfaceDC(IDirectDrawSurface* surface);
// False when dc is not a context of that surface.
bool ReturnSurfaceDC(HDC dc, IDirectDrawSurface* surface);
