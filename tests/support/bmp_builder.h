#pragma once
// Small bitmap images built in the test: a resource image (info header,
// colour table, rows) or a whole .bmp file, with every header field
// settable so that broken pictures are easy to make.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct BmpLayout {
    int32_t width = 1;
    int32_t height = 1;  // negative: rows stored top row first
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<std::array<uint8_t, 3>> table;  // red, green, blue
    std::vector<uint32_t> pixels;               // top row first; an index, or 0xRRGGBB above 8 bits
};

using Bytes = std::vector<uint8_t>;

// Info header, colour table and padded rows.
Bytes BuildDib(const BmpLayout& layout);
// The same behind a 14-byte file header.
Bytes BuildBmpFile(const BmpLayout& layout);

void PutU16(Bytes& bytes, size_t at, uint16_t value);
void PutU32(Bytes& bytes, size_t at, uint32_t value);

// Writes bytes to a file in the current directory.
void WriteFile(const std::string& name, const Bytes& bytes);
