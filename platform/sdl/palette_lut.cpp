/*
 * Expands palette-indexed frames to 32-bit pixels through a table, which has to be built again
 * whenever the palette changes.
 */
#include "platform/sdl/palette_lut.h"

namespace sdlhost {

void BuildArgbTable(const backend::Rgb palette[256], uint32_t table[256]) {
    for (int i = 0; i < 256; ++i) {
        // Alpha is always opaque: r 0x12, g 0x34, b 0x56 give 0xFF123456.
        table[i] = 0xFF000000u | static_cast<uint32_t>(palette[i].r) << 16 |
                   static_cast<uint32_t>(palette[i].g) << 8 | palette[i].b;
    }
}

void ConvertIndexedFrame(const uint8_t* src, int srcPitch, const uint32_t table[256],
                         uint8_t* dst, int dstPitch, int width, int height) {
    for (int y = 0; y < height; ++y) {
        // Rows advance by pitch, not width, so padding bytes in dst stay untouched.
        const uint8_t* in = src + static_cast<long>(y) * srcPitch;
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + static_cast<long>(y) * dstPitch);
        for (int x = 0; x < width; ++x) out[x] = table[in[x]];
    }
}

}  // namespace sdlhost
