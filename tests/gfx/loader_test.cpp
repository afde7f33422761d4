// Picture and palette loading: the resource and file paths, the formats
// read, the colour conversion into the display palette and broken pictures.

#include <gtest/gtest.h>

#include <string>

#include "gfx/bitmap.h"
#include "gfx/palette_table.h"
#include "platform/fault_injection.h"
#include "platform/win32/resources.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_dir.h"

namespace {

// Colour of entry i of the default colour cube.
std::array<uint8_t, 3> Cube(int i) {
    // The whole table is built anew on each call. The result is in the order red, green, blue,
    // which is also the order of the colour table rows in BmpLayout.
    PALETTEENTRY e[256];
    FillDefaultColorCube(e);
    return {e[i].peRed, e[i].peGreen, e[i].peBlue};
}

// Packs the colour as 0xRRGGBB, the form in which BmpLayout takes 24-bit pixels. Entry 200 with
// (218, 72, 0) becomes 0xDA4800. As the colour is exactly in the cube, loading it must give the
// same index back.
uint32_t Rgb24(int cubeIndex) {
    const auto c = Cube(cubeIndex);
    return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

// The search goes on one character after each hit, so overlapping hits count as well: "aa" is
// found twice in "aaa".
int Count(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

// Compares entries from up to but not including to, and only their colours; the flags byte is not
// looked at.
void ExpectCube(const PALETTEENTRY* entries, int from, int to, const char* what) {
    PALETTEENTRY cube[256];
    FillDefaultColorCube(cube);
    for (int i = from; i < to; ++i) {
        EXPECT_EQ(entries[i].peRed, cube[i].peRed) << what << " entry " << i;
        EXPECT_EQ(entries[i].peGreen, cube[i].peGreen) << what << " entry " << i;
        EXPECT_EQ(entries[i].peBlue, cube[i].peBlue) << what << " entry " << i;
    }
}

TEST(DefaultColorCube, Entry200IsRed6Green2Blue0) {
    PALETTEENTRY e[256];
    FillDefaultColorCube(e);
    EXPECT_EQ(e[200].peRed, 218);
    EXPECT_EQ(e[200].peGreen, 72);
    EXPECT_EQ(e[200].peBlue, 0);
    EXPECT_EQ(e[0].peRed + e[0].peGreen + e[0].peBlue, 0);
    // The bitwise and of the three is 255 only if each of them is 255, so this single check proves
    // white.
    EXPECT_EQ(e[255].peRed & e[255].peGreen & e[255].peBlue, 255);
}

// Red, green and blue run through separate ranges (1 to 16, 100 to 115, 200 to 215), so swapped
// channels or a shift by one entry cannot go unnoticed. No row equals a black entry.
BmpLayout SixteenColours() {
    BmpLayout s;
    s.width = 2;
    s.height = 2;
    s.bitCount = 4;
    for (int i = 0; i < 16; ++i)
        s.table.push_back({uint8_t(i + 1), uint8_t(100 + i), uint8_t(200 + i)});
    return s;
}

// The table is laid over a cube that is already there. Entry 5 becomes (6, 105, 205), and from
// entry 16 on nothing may have been touched.
TEST(ResourceColorTable, FourBitPictureGivesSixteenEntriesAndTheCubeAfter) {
    const Bytes dib = BuildDib(SixteenColours());
    PALETTEENTRY e[256];
    FillDefaultColorCube(e);
    TakeResourceColorTable({dib.data(), dib.size()}, e);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(e[i].peRed, i + 1);
        EXPECT_EQ(e[i].peGreen, 100 + i);
        EXPECT_EQ(e[i].peBlue, 200 + i);
    }
    ExpectCube(e, 16, 256, "4-bit");
}

// Each case damages one property of the picture, and none may change even a single entry of the
// cube it is laid over.
TEST(ResourceColorTable, UnusableTablesLeaveTheCube) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    BmpLayout truecolour;
    truecolour.bitCount = 24;
    truecolour.pixels = {0x123456};
    Bytes above256 = BuildDib(SixteenColours());
    // In the 40-byte info header the bit count is at offset 14 and the number of colours used at
    // 32. The depth goes up to 8 so that 257 is just one more than the depth allows.
    PutU16(above256, 14, 8);
    PutU32(above256, 32, 257);
    Bytes tableCut = BuildDib(SixteenColours());
    // Sixteen entries would need 104 bytes and only 100 are left.
    tableCut.resize(40 + 15 * 4);  // one entry short
    Bytes headerTooBig = BuildDib(SixteenColours());
    // Added to the 64 bytes of the table in 32 bits, this size would wrap round to 48 and seem to
    // lie inside the picture.
    PutU32(headerTooBig, 0, 0xFFFFFFF0u);
    Bytes smallHeader = BuildDib(SixteenColours());
    PutU32(smallHeader, 0, 12);
    const Case cases[] = {
        {"24-bit", BuildDib(truecolour)},        {"count above 256", above256},
        {"table past the end", tableCut},        {"header size past the end", headerTooBig},
        {"header smaller than 40", smallHeader}, {"shorter than a header", Bytes(39, 0)},
    };
    for (const Case& c : cases) {
        // A fresh cube for each case, so that a change made by one cannot be blamed on the next.
        PALETTEENTRY e[256];
        FillDefaultColorCube(e);
        TakeResourceColorTable({c.bytes.data(), c.bytes.size()}, e);
        ExpectCube(e, 0, 256, c.what);
    }
}

TEST(LoadBitmapPalette, Bmp1GivesItsWholeColourTable) {
    LPDIRECTDRAW device = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
    platform::ResourceBytes bmp1{};
    ASSERT_TRUE(platform::FindEmbeddedResource("BMP1", platform::ResourceType::Bitmap, &bmp1));
    LPDIRECTDRAWPALETTE palette = LoadBitmapPalette(device, "BMP1");
    ASSERT_NE(palette, nullptr);
    // A bitmap resource has no file header, so the table starts right after the 40-byte info
    // header. Its entries are stored as blue, green, red and a reserved byte, which is why red is
    // read at + 2.
    const uint8_t* table = bmp1.data + 40;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(palette->Entries()[i].peRed, table[i * 4 + 2]) << i;
        EXPECT_EQ(palette->Entries()[i].peGreen, table[i * 4 + 1]) << i;
        EXPECT_EQ(palette->Entries()[i].peBlue, table[i * 4]) << i;
    }
    // No name, or a name that is neither resource nor file: the cube.
    LPDIRECTDRAWPALETTE none = LoadBitmapPalette(device, nullptr);
    // A missing name is not an error: the caller still receives a palette.
    ASSERT_NE(none, nullptr);
    ExpectCube(none->Entries(), 0, 256, "no name");
    device->Release();
}

TEST(LoadBitmapPalette, FilePathReadsTheTableAfterTheHeaders) {
    TempDir dir;
    LPDIRECTDRAW device = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);

    WriteFile("PAL4", BuildBmpFile(SixteenColours()));
    LPDIRECTDRAWPALETTE four = LoadBitmapPalette(device, "PAL4");
    ASSERT_NE(four, nullptr);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(four->Entries()[i].peRed, i + 1);
        EXPECT_EQ(four->Entries()[i].peBlue, 200 + i);
    }
    // The two 4-byte rows after the table were read into entries 16 and 17;
    // the file ends there and the rest keep the cube.
    ExpectCube(four->Entries(), 18, 256, "4-bit file");

    // At three bytes a pixel, 40 x 10 needs 1200 bytes of rows, more than the 1024 of a full
    // table. The pixel data must still not be taken for colours.
    BmpLayout truecolour;
    truecolour.bitCount = 24;
    truecolour.width = 40;
    truecolour.height = 10;
    WriteFile("PAL24", BuildBmpFile(truecolour));
    LPDIRECTDRAWPALETTE deep = LoadBitmapPalette(device, "PAL24");
    ASSERT_NE(deep, nullptr);
    ExpectCube(deep->Entries(), 0, 256, "24-bit file");

    Bytes huge = BuildBmpFile(SixteenColours());
    // In a file the 14-byte file header comes first, so every offset of the info header moves up
    // by 14.
    PutU16(huge, 14 + 14, 8);
    PutU32(huge, 14 + 32, 100000);
    WriteFile("PALHUGE", huge);
    LPDIRECTDRAWPALETTE clamped = LoadBitmapPalette(device, "PALHUGE");
    ASSERT_NE(clamped, nullptr);
    // Despite the variable's name, no part of an oversized table is used: even the first sixteen
    // entries stay as in the cube.
    ExpectCube(clamped->Entries(), 0, 256, "count above 256");

    // 30 bytes end inside the info header, which would reach to byte 54.
    WriteFile("PALCUT", Bytes(30, 0));
    LPDIRECTDRAWPALETTE cut = LoadBitmapPalette(device, "PALCUT");
    ASSERT_NE(cut, nullptr);
    ExpectCube(cut->Entries(), 0, 256, "truncated");
    device->Release();
}

// The failure is printed once and does not reach the caller as null, so a caller cannot tell it
// from the palette alone.
TEST(LoadBitmapPalette, ALockFailureIsReportedAndLeavesTheCube) {
    LPDIRECTDRAW device = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
    platform::InjectFault(platform::Fault::LockResource);
    testing::internal::CaptureStdout();
    LPDIRECTDRAWPALETTE palette = LoadBitmapPalette(device, "BMP1");
    const std::string out = testing::internal::GetCapturedStdout();
    // Cleared before the assertions, since a fatal one would leave the test with the fault still
    // set.
    platform::ClearFaults();
    ASSERT_NE(palette, nullptr);
    ExpectCube(palette->Entries(), 0, 256, "lock failed");
    EXPECT_EQ(Count(out, "lock resource failed"), 1) << out;
    device->Release();
}

// Loading into surfaces. Without a primary surface the display palette is
// the default cube, so cube colours arrive as their cube indices.
class SurfaceLoading : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK); }
    void TearDown() override { device->Release(); }
    static uint8_t At(LPDIRECTDRAWSURFACE s, int x, int y) {
        return s->Pixels()[y * s->Pitch() + x];
    }
    TempDir dir;
    LPDIRECTDRAW device = nullptr;
};

TEST_F(SurfaceLoading, ReadsEachDepthAndRowOrderIntoDisplayIndices) {
    // Five pixels wide, so every depth has row padding; rows differ.
    const int indices[2][5] = {{200, 3, 255, 0, 77}, {12, 13, 14, 15, 16}};
    struct Case {
        const char* name;
        uint16_t bits;
        bool topDown;
    };
    const Case cases[] = {{"IMG8UP", 8, false}, {"IMG8DOWN", 8, true}, {"IMG24", 24, false}};
    for (const Case& c : cases) {
        BmpLayout s;
        s.width = 5;
        // A negative height marks a picture stored from the top row down. The pixels are listed
        // from the top row in both cases, so the same expected indices hold and only the order in
        // the file differs.
        s.height = c.topDown ? -2 : 2;
        s.bitCount = c.bits;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x)
                s.pixels.push_back(c.bits == 8 ? uint32_t(indices[y][x]) : Rgb24(indices[y][x]));
        // The file's table is the cube itself, so an 8-bit index must come through the conversion
        // unchanged.
        if (c.bits == 8)
            for (int i = 0; i < 256; ++i) s.table.push_back(Cube(i));
        WriteFile(c.name, BuildBmpFile(s));
        // Zero for width and height asks for the picture's own size, which the two checks below
        // confirm.
        LPDIRECTDRAWSURFACE surface = LoadBitmapSurface(device, c.name, 0, 0);
        ASSERT_NE(surface, nullptr) << c.name;
        EXPECT_EQ(surface->Width(), 5);
        EXPECT_EQ(surface->Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(At(surface, x, y), indices[y][x]) << c.name;
        surface->Release();
    }

    // A 4-bit picture with its own 16 colours, mapped to their nearest cube entries.
    BmpLayout s;
    s.width = 3;
    s.height = 1;
    s.bitCount = 4;
    // Pixel value i stands for cube entry 16 * i + 1, so 15, 0 and 7 must arrive as 241, 1 and
    // 113. File values and display indices differ here, so a loader that copies the raw values
    // would fail.
    for (int i = 0; i < 16; ++i) s.table.push_back(Cube(i * 16 + 1));
    s.pixels = {15, 0, 7};
    WriteFile("IMG4", BuildBmpFile(s));
    LPDIRECTDRAWSURFACE four = LoadBitmapSurface(device, "IMG4", 0, 0);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(At(four, 0, 0), 241);
    EXPECT_EQ(At(four, 1, 0), 1);
    EXPECT_EQ(At(four, 2, 0), 113);
    four->Release();
}

// Each source pixel becomes a block of 2 x 2: target columns 0 and 1 take source column 0, and 2
// and 3 take column 1. The four indices all differ, so exchanged rows or columns, or blended
// colours, would show.
TEST_F(SurfaceLoading, ARequestedSizeScalesByNearestNeighbour) {
    BmpLayout s;
    s.width = 2;
    s.height = 2;
    s.bitCount = 24;
    s.pixels = {Rgb24(10), Rgb24(20), Rgb24(30), Rgb24(40)};
    WriteFile("SCALE", BuildBmpFile(s));
    LPDIRECTDRAWSURFACE surface = LoadBitmapSurface(device, "SCALE", 4, 4);
    ASSERT_NE(surface, nullptr);
    const int expected[4][4] = {
        {10, 10, 20, 20}, {10, 10, 20, 20}, {30, 30, 40, 40}, {30, 30, 40, 40}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(surface, x, y), expected[y][x]) << x << "," << y;
    surface->Release();
}

TEST_F(SurfaceLoading, BrokenPicturesGiveNoSurfaceAndReloadLeavesThePixels) {
    BmpLayout good;
    good.width = 4;
    good.height = 2;
    good.bitCount = 8;
    for (int i = 0; i < 256; ++i) good.table.push_back(Cube(i));
    good.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes base = BuildBmpFile(good);
    // Returns a copy of the good file with one field overwritten, four bytes wide or two. Offsets
    // count from the start of the file, so the width, at 4 in the info header, is at 18.
    auto with = [&](size_t at, uint32_t value, bool wide = true) {
        Bytes b = base;
        if (wide)
            PutU32(b, at, value);
        else
            PutU16(b, at, static_cast<uint16_t>(value));
        return b;
    };
    Bytes truncated = base;
    // Only the last byte of the pixel rows is missing, the smallest possible cut.
    truncated.resize(base.size() - 1);
    Bytes headerOnly = base;
    headerOnly.resize(14 + 40);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Some values aim at the arithmetic. 0x80000000 is the int32 minimum, which has no positive
    // counterpart when a top-down height is negated. 0x40000000 rows of 4 bytes make 2 to the
    // power of 32, which is 0 in 32 bits. A pixel offset of 20 points into the headers.
    const Case cases[] = {
        {"BADTRUNC", truncated},
        {"BADHEADONLY", headerOnly},
        {"BADEMPTY", Bytes()},
        {"BADSIG", with(0, 0x00004141u, false)},
        {"BADW0", with(18, 0)},
        {"BADWNEG", with(18, uint32_t(-4))},
        {"BADH0", with(22, 0)},
        {"BADHMIN", with(22, 0x80000000u)},
        {"BADWHUGE", with(18, 0x7FFFFFFFu)},
        {"BADHHUGE", with(22, 0x40000000u)},
        {"BADCOUNT", with(46, 257)},
        {"BADRLE", with(30, 1)},
        {"BAD16BIT", with(28, 16, false)},
        {"BADDEPTH0", with(28, 0, false)},
        {"BADPLANES", with(26, 2, false)},
        {"BADSMALLHDR", with(14, 12)},
        {"BADBIGHDR", with(14, 0x7FFFFFF0u)},
        {"BADOFFBITS", with(10, 0xFFFFFF00u)},
        {"BADOFFINHDR", with(10, 20)},
    };
    LPDIRECTDRAWSURFACE target = LoadBitmapSurface(device, nullptr, 0, 0);
    EXPECT_EQ(target, nullptr);
    WriteFile("GOOD", base);
    // The good file serves as the control: it proves that the unpatched bytes load, and it
    // provides the surface for the reload attempts.
    target = LoadBitmapSurface(device, "GOOD", 0, 0);
    ASSERT_NE(target, nullptr);
    for (const Case& c : cases) {
        WriteFile(c.name, c.bytes);
        EXPECT_EQ(LoadBitmapSurface(device, c.name, 0, 0), nullptr) << c.name;
        testing::internal::CaptureStdout();
        // The same broken file goes through both entrances: loading gives null, while reloading
        // gives E_FAIL and prints its message exactly once.
        EXPECT_EQ(ReloadBitmap(target, c.name), E_FAIL) << c.name;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Count(out, "handle is null"), 1) << c.name << ": " << out;
        // Row 1 of the good picture holds 5 to 8, so a reload that had written part of a broken
        // picture there would be seen.
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(target, x, 1), 5 + x) << c.name;
    }
    // A name that is neither a resource nor a file.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ReloadBitmap(target, "NO SUCH PICTURE"), E_FAIL);
    EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "handle is null"), 1);
    target->Release();
}

TEST_F(SurfaceLoading, AMissingMemoryContextIsReportedAndCopiesNothing) {
    BmpLayout s;
    s.bitCount = 24;
    s.pixels = {Rgb24(99)};
    WriteFile("ONE", BuildBmpFile(s));
    LPDIRECTDRAWSURFACE surface = LoadBitmapSurface(device, "ONE", 0, 0);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(At(surface, 0, 0), 99);
    // The 5 differs from the 99 in the file, so the pixel tells whether the reload copied
    // anything.
    surface->Pixels()[0] = 5;
    platform::InjectFault(platform::Fault::CreateCompatibleDC);
    testing::internal::CaptureStdout();
    const HRESULT status = ReloadBitmap(surface, "ONE");
    const std::string out = testing::internal::GetCapturedStdout();
    platform::ClearFaults();
    // The surface's own context was there, so the copy's status is DD_OK.
    EXPECT_EQ(status, DD_OK);
    EXPECT_EQ(Count(out, "createcompatible dc failed"), 1) << out;
    // The two messages belong to different failures: this one goes with a copy whose status is not
    // DD_OK, as the next test shows.
    EXPECT_EQ(Count(out, "ddcopybitmap failed"), 0) << out;
    EXPECT_EQ(At(surface, 0, 0), 5);
    surface->Release();
}

TEST_F(SurfaceLoading, AFailedCopyIsReported) {
    BmpLayout s;
    s.bitCount = 24;
    s.pixels = {Rgb24(99)};
    WriteFile("TWO", BuildBmpFile(s));
    LPDIRECTDRAWSURFACE surface = LoadBitmapSurface(device, "TWO", 0, 0);
    ASSERT_NE(surface, nullptr);
    // Marks the surface again, so that an unexpected copy would turn the 5 back into 99.
    surface->Pixels()[0] = 5;
    // A context already out: the copy's GetDC fails.
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    testing::internal::CaptureStdout();
    EXPECT_NE(ReloadBitmap(surface, "TWO"), DD_OK);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(out, "ddcopybitmap failed"), 1) << out;
    surface->ReleaseDC(dc);
    EXPECT_EQ(At(surface, 0, 0), 5);
    surface->Release();
}

TEST_F(SurfaceLoading, APictureOfAnotherSizeIsNotStretchedOverTheSurface) {
    BmpLayout s;
    s.bitCount = 24;
    s.width = 2;
    s.height = 2;
    s.pixels = {Rgb24(99), Rgb24(99), Rgb24(99), Rgb24(99)};
    WriteFile("TWOBYTWO", BuildBmpFile(s));
    s.width = 1;
    s.height = 1;
    WriteFile("ONEBYONE", BuildBmpFile(s));
    s.width = 2;
    s.height = 3;
    // The list grows to the six pixels of a 2 x 3 picture, all in the same colour.
    s.pixels.resize(6, Rgb24(99));
    WriteFile("TWOBYTHREE", BuildBmpFile(s));
    LPDIRECTDRAWSURFACE surface = LoadBitmapSurface(device, "TWOBYTWO", 0, 0);
    ASSERT_NE(surface, nullptr);
    // One picture is smaller both ways, the other has the right width and differs in height alone;
    // either must be refused.
    for (const char* other : {"ONEBYONE", "TWOBYTHREE"}) {
        // Filled again for each picture, so that every round proves by itself that nothing was
        // written.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) surface->Pixels()[y * surface->Pitch() + x] = 5;
        testing::internal::CaptureStdout();
        EXPECT_EQ(ReloadBitmap(surface, other), E_FAIL) << other;
        EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), "picture size differs"), 1);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) EXPECT_EQ(At(surface, x, y), 5) << other;
    }
    // The refusals leave the surface usable: the picture of the right size still replaces the 5s
    // with 99.
    EXPECT_EQ(ReloadBitmap(surface, "TWOBYTWO"), DD_OK);
    EXPECT_EQ(At(surface, 1, 1), 99);
    surface->Release();
}

TEST_F(SurfaceLoading, MatchColorFindsTheValueAndPutsPixelZeroBack) {
    BmpLayout s;
    s.width = 2;
    s.bitCount = 24;
    s.pixels = {Rgb24(77), Rgb24(3)};
    WriteFile("MATCH", BuildBmpFile(s));
    LPDIRECTDRAWSURFACE surface = LoadBitmapSurface(device, "MATCH", 0, 0);
    ASSERT_NE(surface, nullptr);
    // Pixel (0, 0) starts as 77, a value that none of the colours matched below produces, so a
    // missing restore would be noticed.
    ASSERT_EQ(At(surface, 0, 0), 77);
    const auto c = Cube(200);
    EXPECT_EQ(MatchColor(surface, RGB(c[0], c[1], c[2])), 200u);
    // Nearest colour: (1, 1, 1) is black, entry 0 of the cube.
    EXPECT_EQ(MatchColor(surface, RGB(1, 1, 1)), 0u);
    EXPECT_EQ(MatchColor(surface, RGB(255, 255, 255)), 255u);
    EXPECT_EQ(At(surface, 0, 0), 77);
    // No colour: the present value of pixel (0, 0).
    EXPECT_EQ(MatchColor(surface, CLR_INVALID), 77u);

    // The colour is turned into an index first, and low and high of the key both get it, so that
    // only white is hidden. This path too must leave pixel (0, 0) as it was.
    ASSERT_EQ(SetColorKeyRGB(surface, RGB(255, 255, 255)), DD_OK);
    DDCOLORKEY key = {};
    ASSERT_EQ(surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 255u);
    EXPECT_EQ(key.dwColorSpaceHighValue, 255u);
    EXPECT_EQ(At(surface, 0, 0), 77);
    surface->Release();
}

}  // namespace
