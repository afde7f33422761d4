/*
 * Packs each palette colour into one 32-bit value up front, so converting a frame takes a single
 * table read per pixel.
 */
#include "hosts/palette_lut.h"

namespace platform {

void BuildPixelTable(const host::Rgb palette[256], PixelOrder order, uint32_t table[256]) {
    for (int i = 0; i < 256; ++i) {
        const uint32_t r = palette[i].r, g = palette[i].g, b = palette[i].b;
        // Red 1, green 2, blue 3 gives 0xFF010203 for Argb8888 and 0xFF030201 otherwise, whose
        // lowest byte is red.
        table[i] = order == PixelOrder::Argb8888 ? 0xFF000000u | r << 16 | g << 8 | b
                                                 : 0xFF000000u | b << 16 | g << 8 | r;
    }
}

void ConvertIndexedFrame(const uint8_t* src, int srcPitch, const uint32_t table[256], uint8_t* dst,
                         int dstPitch, int width, int height) {
    for (int y = 0; y < height; ++y) {
        // Rows start by pitch, so padding after `width` is skipped.
        const uint8_t* in = src + static_cast<long>(y) * srcPitch;
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + static_cast<long>(y) * dstPitch);
        for (int x = 0; x < width; ++x) out[x] = table[in[x]];
    }
}

}  // namespace platform
