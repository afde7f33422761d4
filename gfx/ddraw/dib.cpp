/*
 * Checks an uncompressed bitmap held in memory and then reads single pixels from it. ParseDib does
 * all the bounds work once and fills a DibImage whose pointers lead into the caller's bytes, so
 * those must outlive it. The pixel readers rely on that and test neither coordinates nor pointers:
 * x and y must lie inside the image. On failure the output record is left untouched.
 */
#include "gfx/ddraw/dib.h"

namespace {

constexpr uint32_t kUncompressed = 0;

}  // namespace

bool ParseDib(const uint8_t* data, size_t size, bool withFileHeader, DibImage* out) {
    if (!data || !out) return false;
    size_t base = 0;
    uint32_t fileBitsOffset = 0;
    if (withFileHeader) {
        if (size < kBitmapFileHeaderSize || data[0] != 'B' || data[1] != 'M') return false;
        fileBitsOffset = ReadU32(data + 10);
        base = kBitmapFileHeaderSize;
    }
    // The subtraction cannot wrap: base is 0, or the file header check has already shown that size
    // covers it.
    if (size - base < kBitmapInfoHeaderSize) return false;
    const uint8_t* info = data + base;
    const uint32_t headerSize = ReadU32(info);
    // Longer headers are accepted, as the fields read below lie in the first 40 bytes. The upper
    // bound keeps the later size - tableOffset from wrapping.
    if (headerSize < kBitmapInfoHeaderSize || headerSize > size - base) return false;
    const int32_t width = static_cast<int32_t>(ReadU32(info + 4));
    const int32_t rawHeight = static_cast<int32_t>(ReadU32(info + 8));
    const uint16_t planes = ReadU16(info + 12);
    const uint16_t bitCount = ReadU16(info + 14);
    const uint32_t compression = ReadU32(info + 16);
    const uint32_t colorsUsed = ReadU32(info + 32);
    if (planes != 1 || compression != kUncompressed) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    // A negative height marks top-down rows; INT32_MIN has no positive twin.
    if (width <= 0 || width > kMaxDibSide || rawHeight == 0 || rawHeight < -kMaxDibSide ||
        rawHeight > kMaxDibSide)
        return false;
    const int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;

    // Zero means a full table, such as 16 colours at 4 bits. Above 8 bits a table is optional, but
    // its bytes must still be skipped to reach the rows.
    uint32_t colorCount = colorsUsed;
    if (bitCount <= 8) {
        const uint32_t full = 1u << bitCount;
        if (colorCount == 0) colorCount = full;
        if (colorCount > full) return false;
    } else if (colorCount > 256) {
        return false;
    }
    const size_t tableOffset = base + headerSize;
    const size_t tableBytes = static_cast<size_t>(colorCount) * 4;
    if (tableBytes > size - tableOffset) return false;

    // Without a file header, or with a zero offset in it, the rows follow the colour table
    // directly.
    size_t bitsOffset = tableOffset + tableBytes;
    if (withFileHeader && fileBitsOffset != 0) {
        // A file says where its rows start; they must not overlap the header.
        if (fileBitsOffset < bitsOffset || fileBitsOffset > size) return false;
        bitsOffset = fileBitsOffset;
    }
    // Rows fill whole 32-bit words: 13 pixels at 4 bits are 52 bits, (52 + 31) / 32 = 2 words, so
    // 8 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    const size_t rowsBytes = stride * static_cast<size_t>(height);
    if (rowsBytes > size - bitsOffset) return false;

    out->width = width;
    out->height = height;
    out->topDown = rawHeight < 0;
    out->bitCount = bitCount;
    out->colors = data + tableOffset;
    out->colorCount = colorCount;
    out->bits = data + bitsOffset;
    out->stride = stride;
    return true;
}

namespace {

const uint8_t* RowOf(const DibImage& image, int32_t y) {
    // Rows are normally stored bottom first: at height 10, y = 0 is stored row 9.
    const int32_t stored = image.topDown ? y : image.height - 1 - y;
    return image.bits + static_cast<size_t>(stored) * image.stride;
}

}  // namespace

uint8_t DibIndex(const DibImage& image, int32_t x, int32_t y) {
    const uint8_t* row = RowOf(image, y);
    switch (image.bitCount) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            // An even x is the high half of its byte, an odd x the low half.
            return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
        default:
            // Right for 8 bits only; DibPixel handles deeper images without coming here.
            return row[x];
    }
}

void DibPixel(const DibImage& image, int32_t x, int32_t y, uint8_t rgb[3]) {
    if (image.bitCount <= 8) {
        const uint8_t index = DibIndex(image, x, y);
        // An index past the table's count reads as black.
        if (index >= image.colorCount) {
            rgb[0] = rgb[1] = rgb[2] = 0;
            return;
        }
        const uint8_t* quad = image.colors + static_cast<size_t>(index) * 4;
        rgb[0] = quad[2];
        rgb[1] = quad[1];
        rgb[2] = quad[0];
        return;
    }
    const uint8_t* row = RowOf(image, y);
    // A pixel takes 3 or 4 bytes, blue first; the fourth byte of a 32-bit pixel is ignored.
    const uint8_t* px = row + static_cast<size_t>(x) * (image.bitCount / 8);
    rgb[0] = px[2];
    rgb[1] = px[1];
    rgb[2] = px[0];
}
