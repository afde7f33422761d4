/*
 * Finds where the pixel rows begin by adding up the info header, colour masks and colour table,
 * then writes that position and the total size, both counted from the file's start. Fields are
 * handled byte by byte, low byte first, whatever the machine's byte order. On failure `header` is
 * left untouched.
 */
#include "hosts/sdl/bmp_file_header.h"

namespace sdlhost {
namespace {

uint32_t ReadU16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void WriteU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr uint32_t kCoreHeaderSize = 12;  // the old OS/2 header: 3-byte colours
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBitFields = 3;

}  // namespace

bool BuildBmpFileHeader(const uint8_t* dib, size_t size, uint8_t header[kBmpFileHeaderSize]) {
    // The upper limit keeps the file size, 14 bytes more, within its 32-bit field.
    if (!dib || size < 4 || size > 0xFFFFFFFFu - kBmpFileHeaderSize) return false;
    const uint32_t infoSize = ReadU32(dib);
    if (infoSize < kCoreHeaderSize || infoSize > size) return false;

    uint64_t offset = infoSize;
    if (infoSize == kCoreHeaderSize) {
        const uint32_t bits = ReadU16(dib + 10);
        if (bits <= 8) offset += 3ull << bits;
    } else {
        if (infoSize < kInfoHeaderSize) return false;
        const uint32_t bits = ReadU16(dib + 14);
        const uint32_t compression = ReadU32(dib + 16);
        const uint32_t used = ReadU32(dib + 32);
        // The plain info header keeps its colour masks after it.
        if (infoSize == kInfoHeaderSize && compression == kBitFields) offset += 12;
        // A count of zero means a full table up to 8 bits and none above. With 4 bits that is 16
        // colours, 64 bytes: offset 40 + 64 = 104, written as 118. 64-bit sums keep a huge count
        // from wrapping past the check below.
        const uint64_t colours = used != 0 ? used : (bits <= 8 ? 1ull << bits : 0);
        offset += 4 * colours;
    }
    if (offset > size) return false;

    header[0] = 'B';
    header[1] = 'M';
    WriteU32(header + 2, static_cast<uint32_t>(size + kBmpFileHeaderSize));
    WriteU32(header + 6, 0);
    WriteU32(header + 10, static_cast<uint32_t>(offset + kBmpFileHeaderSize));
    return true;
}

}  // namespace sdlhost
