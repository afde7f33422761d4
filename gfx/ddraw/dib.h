#pragma once
// Reading a device-independent bitmap in memory: a compiled-in resource
// (info header, colour table, rows) or a whole .bmp file (with its 14-byte
// file header in front). Every size in the header is checked against the
// bytes there are before anything is read.

#include <cstddef>
#include <cstdint>

struct DibImage {
    int32_t width;
    int32_t height;  // positive; topDown tells the row order
    bool topDown;
    uint16_t bitCount;      // 1, 4, 8, 24 or 32
    const uint8_t* colors;  // RGBQUAD entries (blue, green, red, reserved)
    uint32_t colorCount;
    const uint8_t* bits;  // the first stored row
    size_t stride;        // bytes per stored row, padded to 4
};

constexpr size_t kBitmapFileHeaderSize = 14;
constexpr size_t kBitmapInfoHeaderSize = 40;
constexpr int32_t kMaxDibSide = 16384;

// Little-endian fields of a header.
inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// False for truncated data, sizes or counts that do not fit it, a zero,
// negative-width or oversized picture, compression or a bit depth this
// layer does not read.
bool ParseDib(const uint8_t* data, size_t size, bool withFileHeader, DibImage* out);

// The colour of pixel (x, y) counted from the top row, as red, green, blue.
// x and y must lie inside the picture.
void DibPixel(const DibImage& image, int32_t x, int32_t y, uint8_t rgb[3]);
// For pictures of at most 8 bits: the colour-table index of pixel (x, y).
uint8_t DibIndex(const DibImage& image, int32_t x, int32_t y);
