/*
 * Decodes an 8-bit BMP into a Picture and looks up the nearest palette colour. ReadBmp8 does all
 * its checks before it writes to the result, so a false return leaves the caller's picture as it
 * was.
 */
#include "tests/support/picture.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
    // The top byte is widened to unsigned first, since shifting it by 24 as an int could run into
    // the sign bit.
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

}  // namespace

bool ReadBmp8(const std::string& path, Picture* out) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    // 14 bytes of file header and 40 of info header: from here on the fixed offsets can be read.
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t offset = Le32(d, 10);
    const int32_t width = static_cast<int32_t>(Le32(d, 18));
    const int32_t height = static_cast<int32_t>(Le32(d, 22));
    const uint16_t bits = static_cast<uint16_t>(d[28] | d[29] << 8);
    const uint32_t compression = Le32(d, 30);
    uint32_t colours = Le32(d, 46);
    // Zero in the header stands for the full table of 256.
    if (colours == 0) colours = 256;
    if (bits != 8 || compression != 0 || width <= 0 || height <= 0 || colours > 256) return false;
    // A width of 5 takes 8 bytes a row.
    const size_t stride = (static_cast<size_t>(width) + 3) / 4 * 4;
    if (d.size() < offset + stride * height || d.size() < 54 + 4 * colours) return false;
    out->width = width;
    out->height = height;
    // Entries beyond a shorter table stay black.
    out->palette.fill(Rgb{0, 0, 0});
    for (uint32_t i = 0; i < colours; ++i)
        out->palette[i] = Rgb{d[54 + 4 * i + 2], d[54 + 4 * i + 1], d[54 + 4 * i]};
    out->pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(&out->pixels[static_cast<size_t>(y) * width],
                    &d[offset + stride * (height - 1 - y)], width);
    return true;
}

uint8_t NearestIndex(const Palette& palette, Rgb c) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const long dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
        const long distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the first of several equally near entries.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}
