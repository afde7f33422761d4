#pragma once
// The colour conversion rule of every write into a surface through GDI: the
// palette entry with the smallest squared RGB distance, the lowest index
// among equals. Picture copies and single pixels use this one rule, so a
// colour key found by writing a colour matches the pixels a copy produced.

#include <cstdint>

#include "gfx/ddraw/ddraw_types.h"

uint8_t NearestPaletteIndex(const PALETTEENTRY palette[256], uint8_t red, uint8_t green,
                            uint8_t blue);
