#pragma once
// 8-bit pictures for the tests: reading a BMP file (the assets, the frames
// the driver writes) and the nearest-colour rule, worked out here on their
// own so that the tests do not lean on the game's code for them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

using Palette = std::array<Rgb, 256>;

// An 8-bit picture: indices top row first and the colour table.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    Palette palette{};
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads an uncompressed 8-bit BMP (bottom-up). False when it is not one.
bool ReadBmp8(const std::string& path, Picture* out);

// The lowest palette index with the smallest squared RGB distance.
uint8_t NearestIndex(const Palette& palette, Rgb colour);
