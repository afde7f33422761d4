/*
 * Turns a BmpLayout into the bytes of a bitmap, copying its header values as given even when they
 * contradict the table or the pixels. BuildDib writes the 40-byte info header, the colour table
 * and the rows; BuildBmpFile puts 14 bytes in front of that result, and WriteFile stores such
 * bytes on disk. PutU16 and PutU32 write low byte first into space that must already exist, so the
 * headers are sized before they are filled.
 */
#include "tests/support/bmp_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void PutU16(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

Bytes BuildDib(const BmpLayout& layout) {
    Bytes out(40, 0);
    PutU32(out, 0, 40);
    PutU32(out, 4, static_cast<uint32_t>(layout.width));
    PutU32(out, 8, static_cast<uint32_t>(layout.height));
    PutU16(out, 12, 1);
    PutU16(out, 14, layout.bitCount);
    PutU32(out, 16, layout.compression);
    PutU32(out, 32, layout.colorsUsed);
    for (const auto& c : layout.table) {
        out.push_back(c[2]);
        out.push_back(c[1]);
        out.push_back(c[0]);
        out.push_back(0);
    }
    // A negative width stays in the header but gives rows without pixels.
    const int32_t width = layout.width > 0 ? layout.width : 0;
    const int32_t rows = layout.height < 0 ? -layout.height : layout.height;
    // Rows are padded to whole 4-byte units: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 = 2
    // units, so 8 bytes.
    const size_t stride = ((static_cast<size_t>(width) * layout.bitCount + 31) / 32) * 4;
    for (int32_t stored = 0; stored < rows; ++stored) {
        // With height 3 the first stored row is picture row 2; with height -3 it is row 0.
        const int32_t y = layout.height < 0 ? stored : rows - 1 - stored;
        Bytes row(stride, 0);
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            // Pixels the layout does not list become 0, so a short list still gives full rows.
            const uint32_t v = at < layout.pixels.size() ? layout.pixels[at] : 0;
            switch (layout.bitCount) {
                case 4:
                    // The left pixel of each pair takes the high four bits.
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

Bytes BuildBmpFile(const BmpLayout& layout) {
    const Bytes dib = BuildDib(layout);
    Bytes out(14 + dib.size(), 0);
    std::copy(dib.begin(), dib.end(), out.begin() + 14);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, static_cast<uint32_t>(14 + dib.size()));
    PutU32(out, 10, static_cast<uint32_t>(14 + 40 + layout.table.size() * 4));
    return out;
}

void WriteFile(const std::string& name, const Bytes& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
