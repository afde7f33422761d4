#include "hosts/palette_lut.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(PixelTable, OpaqueWithChannelsInPlaceForEitherOrder) {
    host::Rgb palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                      static_cast<uint8_t>(i * 7)};
    uint32_t argb[256];
    platform::BuildPixelTable(palette, platform::PixelOrder::Argb8888, argb);
    EXPECT_EQ(argb[0], 0xFF00FF00u);
    EXPECT_EQ(argb[1], 0xFF01FE07u);
    EXPECT_EQ(argb[200], 0xFFC83778u);  // blue 1400 mod 256
    EXPECT_EQ(argb[255], 0xFFFF00F9u);

    // A canvas reads the bytes R, G, B, A from memory.
    uint32_t rgba[256];
    platform::BuildPixelTable(palette, platform::PixelOrder::RgbaBytes, rgba);
    for (int i : {0, 1, 200, 255}) {
        uint8_t bytes[4];
        std::memcpy(bytes, &rgba[i], 4);
        EXPECT_EQ(bytes[0], palette[i].r) << i;
        EXPECT_EQ(bytes[1], palette[i].g) << i;
        EXPECT_EQ(bytes[2], palette[i].b) << i;
        EXPECT_EQ(bytes[3], 0xFF) << i;
    }
}

// Both pitches wider than a row: padding is neither read as pixels nor
// written over.
TEST(ConvertIndexedFrame, FollowsBothPitches) {
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | static_cast<uint32_t>(i) * 0x010101u;
    table[0x99] = 0xDEADBEEFu;  // the source padding's value must never appear

    const uint8_t src[2 * 5] = {1, 2, 3, 0x99, 0x99,  //
                                4, 5, 6, 0x99, 0x99};
    uint32_t dst[2 * 4];
    for (uint32_t& d : dst) d = 0x12345678u;
    platform::ConvertIndexedFrame(src, 5, table, reinterpret_cast<uint8_t*>(dst), 16, 3, 2);

    const uint32_t expected[2 * 4] = {0xFF010101u, 0xFF020202u, 0xFF030303u, 0x12345678u,
                                      0xFF040404u, 0xFF050505u, 0xFF060606u, 0x12345678u};
    EXPECT_EQ(0, std::memcmp(dst, expected, sizeof dst));
}

}  // namespace
