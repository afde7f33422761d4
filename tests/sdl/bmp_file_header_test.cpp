/*
 * Checks the 14-byte file header that has to precede a bare bitmap (info header, colour table,
 * pixels) to make it a loadable BMP. The first test feeds synthetic bitmaps to the builder and
 * reads the signature, file size and pixel offset back from its output, or expects a refusal when
 * the input is cut off or has an unknown header size. The second joins a built header to a tiny
 * bitmap and lets SDL decode it, so a wrong pixel offset shows up as wrong colours.
 */
#include "hosts/sdl/bmp_file_header.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Writes low byte first, as BMP fields are stored, with no bounds check: `at + 4` must not exceed
// the vector's size.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
    // The top byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

// An info header of `infoSize` bytes followed by `extra` bytes.
std::vector<uint8_t> Dib(uint32_t infoSize, int bits, uint32_t compression, uint32_t used,
                         size_t extra) {
    std::vector<uint8_t> v(infoSize + extra, 0);
    Put32(v, 0, infoSize);
    // The 12-byte core header keeps its bit depth at offset 10 and has no compression or colour
    // count fields.
    if (infoSize == 12) {
        v[10] = static_cast<uint8_t>(bits);
        return v;
    }
    v[14] = static_cast<uint8_t>(bits);
    Put32(v, 16, compression);
    // Touches bytes 32 to 35, so `infoSize + extra` must be at least 36 here, even for the
    // deliberately invalid 20-byte header.
    Put32(v, 32, used);
    return v;
}

struct HeaderCase {
    const char* what;
    std::vector<uint8_t> dib;
    bool ok;
    uint32_t pixelOffset;  // from the start of the file
};

TEST(BmpFileHeader, PixelOffsetAfterHeaderAndColourTable) {
    // A used count of 0 means a full table: 4 bits give 16 colours of 4 bytes, 64 in all, while 20
    // used colours take 80.
    const HeaderCase cases[] = {
        {"4-bit, full table", Dib(40, 4, 0, 0, 64 + 512), true, 14 + 40 + 64},
        {"8-bit, 20 colours used", Dib(40, 8, 0, 20, 80 + 64), true, 14 + 40 + 80},
        {"8-bit, full table", Dib(40, 8, 0, 0, 1024 + 64), true, 14 + 40 + 1024},
        {"24-bit, no table", Dib(40, 24, 0, 0, 96), true, 14 + 40},
        {"16-bit with masks after the header", Dib(40, 16, 3, 0, 12 + 32), true, 14 + 40 + 12},
        {"V5 header holds its masks", Dib(124, 32, 3, 0, 64), true, 14 + 124},
        {"core header, 3-byte colours", Dib(12, 8, 0, 0, 768 + 16), true, 14 + 12 + 768},
        {"colour table cut off", Dib(40, 8, 0, 0, 1000), false, 0},
        {"info header cut off", std::vector<uint8_t>{40, 0, 0, 0, 1, 2, 3}, false, 0},
        {"unknown header size", Dib(20, 8, 0, 0, 100), false, 0},
        {"shorter than a size field", std::vector<uint8_t>{40, 0}, false, 0},
    };
    for (const HeaderCase& c : cases) {
        uint8_t header[sdlhost::kBmpFileHeaderSize] = {};
        const bool ok = sdlhost::BuildBmpFileHeader(c.dib.data(), c.dib.size(), header);
        EXPECT_EQ(ok, c.ok) << c.what;
        // A refused bitmap has no header to check, and a wrong verdict is already reported above.
        if (!ok || !c.ok) continue;
        EXPECT_EQ(header[0], 'B') << c.what;
        EXPECT_EQ(header[1], 'M') << c.what;
        EXPECT_EQ(Get32(header + 2), c.dib.size() + 14) << c.what;
        EXPECT_EQ(Get32(header + 6), 0u) << c.what;
        EXPECT_EQ(Get32(header + 10), c.pixelOffset) << c.what;
    }
}

// The icon path end to end: a 4-bit resource bitmap, the built header in
// front, and SDL's own loader reads the right colours from the right rows.
TEST(BmpFileHeader, SdlLoadsTheAssembledFile) {
    std::vector<uint8_t> dib = Dib(40, 4, 0, 0, 64 + 8);
    Put32(dib, 4, 2);  // width
    Put32(dib, 8, 2);  // height, bottom-up
    dib[12] = 1;       // planes
    const uint8_t colours[2][4] = {{0x10, 0x20, 0x30, 0}, {0xA0, 0xB0, 0xC0, 0}};  // B, G, R
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k) dib[40 + 4 * i + k] = colours[i][k];
    // Pixels start at 40 + 64 = 104. Each row needs one byte but is padded to four, and the high
    // nibble is the left pixel.
    dib[104] = 0x10;  // bottom row: colour 1, colour 0
    dib[108] = 0x01;  // top row: colour 0, colour 1

    std::vector<uint8_t> file(14);
    ASSERT_TRUE(sdlhost::BuildBmpFileHeader(dib.data(), dib.size(), file.data()));
    file.insert(file.end(), dib.begin(), dib.end());

    SDL_Surface* s =
        SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->w, 2);
    EXPECT_EQ(rgb->h, 2);
    auto at = [&](int x, int y) {
        // The pitch is in bytes, hence the division by 4; the mask drops alpha.
        return static_cast<const uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFFu;
    };
    EXPECT_EQ(at(0, 0), 0x302010u);  // top row, colour 0
    EXPECT_EQ(at(1, 0), 0xC0B0A0u);
    EXPECT_EQ(at(0, 1), 0xC0B0A0u);  // bottom row, colour 1 first
    EXPECT_EQ(at(1, 1), 0x302010u);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
}

}  // namespace
