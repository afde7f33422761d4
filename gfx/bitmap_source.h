#pragma once
// Finding a picture for the loaders: the compiled-in resource by name, or a
// bitmap file of that name.

#include <cstdint>

#include "gfx/ddraw/gdi.h"

// Null when neither exists or neither is a picture our GDI reads.
HBITMAP LoadPicture(const char* name, int32_t width, int32_t height);
