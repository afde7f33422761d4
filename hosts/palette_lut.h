#pragma once
// The presenters' colour conversion: a 256-entry table from palette index
// to a 32-bit pixel, and the copy of a frame of indices through it.

#include <cstdint>

#include "platform/host.h"

namespace platform {

// How a host wants its 32-bit pixels: SDL's ARGB8888 (the value
// 0xAARRGGBB), or a canvas's bytes R, G, B, A in memory.
enum class PixelOrder { Argb8888, RgbaBytes };

// Opaque pixels in `order`.
void BuildPixelTable(const host::Rgb palette[256], PixelOrder order, uint32_t table[256]);

// Converts `width` x `height` indices into pixels through the table.
// Pitches are in bytes.
void ConvertIndexedFrame(const uint8_t* src, int srcPitch, const uint32_t table[256], uint8_t* dst,
                         int dstPitch, int width, int height);

}  // namespace platform
