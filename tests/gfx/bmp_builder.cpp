/*
 * Builds bitmap files byte by byte from a BmpSpec, whose header values are written as given.
 * BuildDib writes the 40-byte header, the colour table and the padded rows; BuildBmpFile puts the
 * 14-byte file header before it; WriteFile stores the result. The Put helpers write little-endian
 * into space that must already exist.
 */
#include "tests/gfx/bmp_builder.h"

#include <cstdio>
#include <cstdlib>

void PutU16(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

Bytes BuildDib(const BmpSpec& spec) {
    Bytes out(40, 0);
    PutU32(out, 0, 40);
    PutU32(out, 4, static_cast<uint32_t>(spec.width));
    PutU32(out, 8, static_cast<uint32_t>(spec.height));
    PutU16(out, 12, 1);
    PutU16(out, 14, spec.bitCount);
    PutU32(out, 16, spec.compression);
    PutU32(out, 32, spec.colorsUsed);
    // A table colour is given red first and stored blue first, with a zero fourth byte.
    for (const auto& c : spec.table) {
        out.push_back(c[2]);
        out.push_back(c[1]);
        out.push_back(c[0]);
        out.push_back(0);
    }
    const int32_t width = spec.width > 0 ? spec.width : 0;
    const int32_t rows = spec.height < 0 ? -spec.height : spec.height;
    // Rows are padded to four bytes: 5 pixels at 4 bits give (20 + 31) / 32 = 1, so 4 bytes.
    const size_t stride = ((static_cast<size_t>(width) * spec.bitCount + 31) / 32) * 4;
    for (int32_t stored = 0; stored < rows; ++stored) {
        // pixels is top row first; a positive height stores the bottom row first, so of 3 rows
        // stored 0 takes y 2.
        const int32_t y = spec.height < 0 ? stored : rows - 1 - stored;
        Bytes row(stride, 0);
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            const uint32_t v = at < spec.pixels.size() ? spec.pixels[at] : 0;
            switch (spec.bitCount) {
                case 4:
                    row[x / 2] |= static_cast<uint8_t>((x % 2) ? (v & 15) : (v & 15) << 4);
                    break;
                case 8:
                    row[x] = static_cast<uint8_t>(v);
                    break;
                case 24:
                    row[x * 3] = static_cast<uint8_t>(v);
                    row[x * 3 + 1] = static_cast<uint8_t>(v >> 8);
                    row[x * 3 + 2] = static_cast<uint8_t>(v >> 16);
                    break;
                default:
                    break;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes BuildBmpFile(const BmpSpec& spec) {
    const Bytes dib = BuildDib(spec);
    Bytes out(14, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, static_cast<uint32_t>(14 + dib.size()));
    // Pixels begin after both headers and the table: 256 colours give 14 + 40 + 1024 = 1078.
    PutU32(out, 10, static_cast<uint32_t>(14 + 40 + spec.table.size() * 4));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

void WriteFile(const std::string& name, const Bytes& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
