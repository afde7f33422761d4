#pragma once
// The presenter's colour conversion: a 256-entry table from palette index to
// 32-bit ARGB, and the copy of a frame of indices through it.

#include <cstdint>

#include "platform/backend.h"

namespace sdlhost {

void BuildArgbTable(const backend::Rgb palette[256], uint32_t table[256]);

// Converts `width` x `height` indices into ARGB pixels. Pitches are in bytes.
void ConvertIndexedFrame(const uint8_t* src, int srcPitch, const uint32_t table[256],
                         uint8_t* dst, int dstPitch, int width, int height);

}  // namespace sdlhost
