// Checks the committed asset files: the three palette pictures and the icon,
// the ten waves, and the colour facts the colour keys depend on.
#include <gtest/gtest.h>

#include "tests/support/picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector rather than an error, so the callers check
// the size before they read samples or header fields.
Bytes ReadAsset(const std::string& name) {
    std::ifstream in(std::string(ZORVA_ASSET_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian read without a bounds check: at + 3 must lie inside b. The top byte is widened to
// unsigned before its shift, since a byte of 128 or more shifted by 24 would not fit an int.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t U16(const Bytes& b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
// Keeps the sign of the stored value, so the negative height of a top-down bitmap reaches
// ParseBitmap8 as a negative number and is refused there.
std::int32_t I32(const Bytes& b, std::size_t at) { return std::int32_t(U32(b, at)); }

// An 8-bit bottom-up bitmap file, parsed; the checks record failures, Parse returns false on the
// first.
struct Bitmap {
    int width = 0, height = 0;
    Palette table{};
    Bytes pixels;  // top row first
    // Gives an index into table, not a colour; x and y are not checked against the size.
    int At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

::testing::AssertionResult ParseBitmap8(const Bytes& f, Bitmap* out) {
    // Both headers and the full 256-entry table take 1078 bytes, so after this check the
    // fixed-offset reads below stay inside the file.
    if (f.size() < 14 + 40 + 1024)
        return ::testing::AssertionFailure() << "file too short: " << f.size();
    if (f[0] != 'B' || f[1] != 'M') return ::testing::AssertionFailure() << "no BM signature";
    if (U32(f, 2) != f.size())
        return ::testing::AssertionFailure() << "bfSize " << U32(f, 2) << " != " << f.size();
    if (U32(f, 10) != 14 + 40 + 1024)
        return ::testing::AssertionFailure() << "bfOffBits " << U32(f, 10);
    if (U32(f, 14) != 40) return ::testing::AssertionFailure() << "biSize " << U32(f, 14);
    const int w = I32(f, 18), h = I32(f, 22);
    // A negative height marks a top-down bitmap, which the row flip below would turn upside down.
    if (w <= 0 || h <= 0)
        return ::testing::AssertionFailure() << "not bottom-up or empty: " << w << "x" << h;
    if (U16(f, 26) != 1) return ::testing::AssertionFailure() << "biPlanes " << U16(f, 26);
    if (U16(f, 28) != 8) return ::testing::AssertionFailure() << "biBitCount " << U16(f, 28);
    if (U32(f, 30) != 0) return ::testing::AssertionFailure() << "biCompression " << U32(f, 30);
    // For an 8-bit bitmap zero means all 256 entries, which is what the pixel offset of 1078
    // assumes.
    if (U32(f, 46) != 0) return ::testing::AssertionFailure() << "biClrUsed " << U32(f, 46);
    // Rows in the file are padded to a multiple of 4 bytes: a width of 629 would give 632, while
    // the sheet's 628 stays 628.
    const std::size_t stride = (std::size_t(w) + 3) & ~std::size_t(3);
    // The exact match also keeps every row + x in the copy below inside f.
    if (f.size() != 14 + 40 + 1024 + stride * h)
        return ::testing::AssertionFailure()
               << "size " << f.size() << " does not fit " << w << "x" << h;
    // Reached only when all checks have passed, so a refused file leaves *out as it was.
    out->width = w;
    out->height = h;
    for (int i = 0; i < 256; ++i) {
        // An entry is four bytes in the order blue, green, red, unused, hence the reversed reads.
        // Entry 12 starts at 54 + 48 = 102.
        const std::size_t at = 54 + 4 * std::size_t(i);
        out->table[i] = Rgb{f[at + 2], f[at + 1], f[at]};
    }
    out->pixels.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        // The top row is stored last: for the sheet's 109 rows, y = 0 reads from 1078 + 108 * 628
        // = 68902.
        const std::size_t row = 14 + 40 + 1024 + std::size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) out->pixels[std::size_t(y) * w + x] = f[row + x];
    }
    return ::testing::AssertionSuccess();
}

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};

struct Rect {
    int left, top, right, bottom;  // inclusive
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
// 489 columns by 21 rows, since both edges count; the pixel thresholds of the key test are
// multiples of this 489.
const Rect kBanner{80, 86, 568, 106};
const Rect kCrater{571, 52, 626, 107};

class AssetsTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the pictures are parsed a single time. The tests
    // share them and must only read them.
    static void SetUpTestSuite() {
        ASSERT_TRUE(ParseBitmap8(ReadAsset("BMP1.bmp"), &title_));
        ASSERT_TRUE(ParseBitmap8(ReadAsset("BMP2.bmp"), &help_));
        ASSERT_TRUE(ParseBitmap8(ReadAsset("BMP3.bmp"), &sheet_));
    }
    static const Palette& Game() { return title_.table; }
    // Index the sprite sheet's pixel turns into on the display.
    static int Shown(int x, int y) {
        // Converts by colour, not by raw index, because the two tables differ at entry 12: {1, 1,
        // 1} in the sheet, {12, 12, 12} in the game palette.
        return int(NearestIndex(Game(), sheet_.table[sheet_.At(x, y)]));
    }
    static bool CellEmpty(int n) {
        // Cells lie 37 to a row at a pitch of 17: 16 pixels of picture and one of gap. Cell 40 is
        // column 3 of row 1, so it starts at (51, 17).
        const int ox = (n % 37) * 17, oy = (n / 37) * 17;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (Shown(ox + x, oy + y) != int(NearestIndex(Game(), kBlack))) return false;
        return true;
    }

    static Bitmap title_, help_, sheet_;
};
Bitmap AssetsTest::title_, AssetsTest::help_, AssetsTest::sheet_;

TEST_F(AssetsTest, PictureSizes) {
    EXPECT_EQ(title_.width, 640);
    EXPECT_EQ(title_.height, 480);
    EXPECT_EQ(help_.width, 640);
    EXPECT_EQ(help_.height, 480);
    // 37 cells at a pitch of 17, without a gap after the last: 37 * 17 - 1 = 628.
    EXPECT_EQ(sheet_.width, 628);
    EXPECT_EQ(sheet_.height, 109);
}

// The self-conversion loop is also the proof that entries are distinct: two equal ones would get
// the same index from NearestIndex, and one of them would fail.
TEST_F(AssetsTest, GamePaletteHasDistinctEntriesWithBlackWhiteAndEntry12) {
    const Palette& p = Game();
    EXPECT_EQ(p[0], kBlack);
    EXPECT_EQ(p[255], kWhite);
    EXPECT_EQ(p[12], (Rgb{12, 12, 12}));
    // Every entry converts to itself, so the title picture arrives index for index.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(int(NearestIndex(p, p[i])), i) << "entry " << i;
}

TEST_F(AssetsTest, SheetTableIsGamePaletteExceptEntry12) {
    for (int i = 0; i < 256; ++i) {
        // The sheet's background index. Its near-black colour converts to the game's black at
        // index 0; copied as a raw 12 it would show as the game's {12, 12, 12} and miss the black
        // key.
        if (i == 12) {
            EXPECT_EQ(sheet_.table[i], (Rgb{1, 1, 1}));
        } else {
            EXPECT_EQ(sheet_.table[i], Game()[i]) << "entry " << i;
        }
    }
}

TEST_F(AssetsTest, HelpPictureHasItsOwnTable) {
    int differing = 0;
    // With so many entries different, the help picture's raw indexes mean nothing in the game
    // palette; its pixels have to be converted by colour.
    for (int i = 0; i < 256; ++i) differing += !(help_.table[i] == Game()[i]);
    EXPECT_GE(differing, 200);
    // Not all of it collapses onto a few game colours: the picture keeps some variety when
    // converted.
    std::array<bool, 256> used{};
    // Marks the game indexes that pixels really reach, so table entries the picture does not use
    // add nothing to the count.
    for (std::uint8_t px : help_.pixels) used[int(NearestIndex(Game(), help_.table[px]))] = true;
    int count = 0;
    for (bool u : used) count += u;
    EXPECT_GE(count, 24);
}

TEST_F(AssetsTest, BlackAndWhiteKeysAreDistinct) {
    // {1, 1, 1} is the sheet's background colour, so this is the conversion that makes the
    // background transparent.
    EXPECT_EQ(int(NearestIndex(Game(), Rgb{1, 1, 1})), int(NearestIndex(Game(), kBlack)));
    EXPECT_NE(int(NearestIndex(Game(), kWhite)), int(NearestIndex(Game(), kBlack)));
}

// Background pixels become the black key, the banner's white the white key, and no other
// pixel of the sheet becomes either key (so sprites never get holes).
TEST_F(AssetsTest, SheetPixelsConvertToTheRightKeys) {
    const int black = int(NearestIndex(Game(), kBlack));
    const int white = int(NearestIndex(Game(), kWhite));
    int backgroundCount = 0, bannerWhite = 0, bannerDark = 0;
    for (int y = 0; y < sheet_.height; ++y) {
        for (int x = 0; x < sheet_.width; ++x) {
            const Rgb c = sheet_.table[sheet_.At(x, y)];
            const int shown = Shown(x, y);
            // The banner has to be sorted out first: its stripe shows as black, which the last
            // branch forbids for a visible pixel elsewhere.
            if (kBanner.Contains(x, y)) {
                if (c == kWhite) {
                    ++bannerWhite;
                    // ASSERT stops at the first bad pixel; the sheet has 628 * 109 = 68452 of them
                    // to report otherwise.
                    ASSERT_EQ(shown, white) << "banner white at " << x << "," << y;
                } else {
                    ++bannerDark;
                    ASSERT_NE(shown, white) << "banner stripe at " << x << "," << y;
                }
            } else if (sheet_.At(x, y) == 12) {
                // Background is recognised by raw index 12, not by colour, so a drawn pixel of
                // another index that merely converts to black ends in the last branch and fails.
                ++backgroundCount;
                ASSERT_EQ(shown, black) << "background at " << x << "," << y;
            } else {
                ASSERT_NE(shown, black) << "visible pixel turns transparent at " << x << "," << y;
                ASSERT_NE(shown, white) << "visible pixel takes the white key at " << x << "," << y;
            }
        }
    }
    // These totals keep the loop from passing on a blank or misplaced sheet. The stripe needs over
    // 4890 of the banner's 489 * 21 = 10269 pixels.
    EXPECT_GT(backgroundCount, 0);
    EXPECT_GT(bannerWhite, 489 * 2);  // white above and below the stripe
    EXPECT_GT(bannerDark, 489 * 10);  // a stripe most of the banner's height
}

TEST_F(AssetsTest, BannerStripeIsPointedAtItsRightEnd) {
    const int black = int(NearestIndex(Game(), kBlack));
    // Counts the black pixels in one column of the banner's 21 rows. Columns 180 and 508 must be
    // at least 14 deep, column 566 at most 4, so the taper lies in the last 60 columns.
    auto darkRows = [&](int x) {
        int n = 0;
        for (int y = kBanner.top; y <= kBanner.bottom; ++y) n += Shown(x, y) == black;
        return n;
    };
    EXPECT_GE(darkRows(kBanner.left + 100), 14);
    EXPECT_GE(darkRows(kBanner.right - 60), 14);
    EXPECT_LE(darkRows(kBanner.right - 2), 4);
}

TEST_F(AssetsTest, CraterIsARingAroundASeeThroughMiddle) {
    const int black = int(NearestIndex(Game(), kBlack));
    // Integer halves give (598, 79). That pixel and the top left corner must show the black key,
    // while more than 800 of the 56 * 56 = 3136 pixels must not.
    const int cx = (kCrater.left + kCrater.right) / 2, cy = (kCrater.top + kCrater.bottom) / 2;
    EXPECT_EQ(Shown(cx, cy), black);
    EXPECT_EQ(Shown(kCrater.left, kCrater.top), black);
    int ring = 0;
    for (int y = kCrater.top; y <= kCrater.bottom; ++y)
        for (int x = kCrater.left; x <= kCrater.right; ++x) ring += Shown(x, y) != black;
    EXPECT_GT(ring, 800);
}

TEST_F(AssetsTest, CatalogueCellsAreDrawnAndTheSpaceGlyphIsEmpty) {
    // Cell 40 is left out here because it is the one that must be empty. For the others a single
    // pixel not shown as black is enough to count as drawn.
    std::vector<int> drawn;
    for (int n = 0; n < 44; ++n)
        if (n != 40) drawn.push_back(n);
    for (int n : {75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,
                  91,  92,  93,  94,  95,  96,  98,  99,  101, 102, 104, 105, 107, 108, 110, 111,
                  114, 115, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 148, 155})
        drawn.push_back(n);
    for (int n : drawn) EXPECT_FALSE(CellEmpty(n)) << "cell " << n;
    EXPECT_TRUE(CellEmpty(40));
}

TEST_F(AssetsTest, FiguresStandOnTheCellsBottomRow) {
    const int black = int(NearestIndex(Game(), kBlack));
    for (int n : {93, 94, 95, 96}) {
        // Cell 93 is column 19 of row 2 and starts at (323, 34), so its bottom row is y = 34 + 15
        // = 49.
        const int ox = (n % 37) * 17, oy = (n / 37) * 17;
        int feet = 0;
        for (int x = 0; x < 16; ++x) feet += Shown(ox + x, oy + 15) != black;
        EXPECT_GE(feet, 2) << "cell " << n;
    }
}

// Texts are drawn with glyphs 10 to 12 pixels apart: a glyph must stay within 10 columns.
TEST_F(AssetsTest, GlyphsFitTenPixelSpacing) {
    const int black = int(NearestIndex(Game(), kBlack));
    for (int n = 0; n < 44; ++n) {
        // The 44 glyphs fill the first row of cells, 0 to 36, and run on into the second; the
        // empty cell 40 passes as well.
        const int ox = (n % 37) * 17, oy = (n / 37) * 17;
        for (int y = 0; y < 16; ++y)
            for (int x = 10; x < 16; ++x)
                EXPECT_EQ(Shown(ox + x, oy + y), black) << "glyph " << n << " reaches column " << x;
    }
}

// The crosshair is drawn 7 pixels up and left of the mouse: its centre is pixel (7, 7).
TEST_F(AssetsTest, CrosshairsAreCentredOnPixel77) {
    const int black = int(NearestIndex(Game(), kBlack));
    for (int n = 78; n <= 86; ++n) {
        const int ox = (n % 37) * 17, oy = (n / 37) * 17;
        EXPECT_NE(Shown(ox + 7, oy + 7), black) << "crosshair " << n;
    }
}

TEST(AppIcon, IsA32By32Bitmap) {
    const Bytes f = ReadAsset("APP.bmp");
    ASSERT_GE(f.size(), 54u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(U32(f, 2), f.size());
    EXPECT_EQ(I32(f, 18), 32);
    EXPECT_EQ(I32(f, 22), 32);
    const int bits = U16(f, 28);
    EXPECT_TRUE(bits == 8 || bits == 32) << bits;
    EXPECT_EQ(U32(f, 30), 0u);
    // A row of 32 pixels is 32 or 128 bytes, both multiples of 4, so there is no padding to add.
    // The pixels take 1024 bytes at 8 bits and 4096 at 32; the table size is left open through the
    // stored offset.
    EXPECT_EQ(f.size(), U32(f, 10) + std::size_t(32) * 32 * bits / 8);
}

struct WaveCase {
    const char* name;
    std::uint32_t rate;
    // Bytes in the data chunk, pad byte excluded. At one byte per sample it is also the sample
    // count: 6890 at 11025 Hz lasts about 0.62 seconds.
    std::uint32_t dataSize;
};

class WaveTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveTest, IsEightBitMonoPcmOfTheTableSize) {
    const WaveCase& c = GetParam();
    const Bytes f = ReadAsset(std::string(c.name) + ".wav");
    ASSERT_GE(f.size(), 44u) << c.name;
    // Chunk names are compared as little-endian words, so the first letter is the lowest byte.
    ASSERT_EQ(U32(f, 0), 0x46464952u);  // "RIFF"
    ASSERT_EQ(U32(f, 8), 0x45564157u);  // "WAVE"
    // The RIFF size leaves out its own 8-byte header.
    ASSERT_EQ(U32(f, 4) + 8, f.size());
    bool haveFmt = false, haveData = false;
    // Walks the chunks that follow the 12-byte RIFF header. Chunks of other kinds are stepped
    // over, so extra ones are accepted if their sizes add up.
    std::size_t at = 12;
    while (at + 8 <= f.size()) {
        const std::uint32_t id = U32(f, at), size = U32(f, at + 4);
        const std::size_t body = at + 8;
        // Must stop the test here: the sample loop below reads up to body + size.
        ASSERT_LE(body + size, f.size());
        if (id == 0x20746d66u) {  // "fmt "
            haveFmt = true;
            EXPECT_TRUE(size == 16 || size == 18) << size;
            EXPECT_EQ(U16(f, body), 1);      // PCM
            EXPECT_EQ(U16(f, body + 2), 1);  // mono
            EXPECT_EQ(U32(f, body + 4), c.rate);
            EXPECT_EQ(U32(f, body + 8), c.rate);  // bytes per second
            EXPECT_EQ(U16(f, body + 12), 1);      // block align
            EXPECT_EQ(U16(f, body + 14), 8);      // bits per sample
        } else if (id == 0x61746164u) {           // "data"
            haveData = true;
            EXPECT_EQ(size, c.dataSize);
            // Starting from the opposite extremes lets the first sample set both. Eight-bit
            // samples are unsigned with silence at 128.
            int lo = 255, hi = 0;
            for (std::size_t i = body; i < body + size; ++i) {
                lo = std::min<int>(lo, f[i]);
                hi = std::max<int>(hi, f[i]);
            }
            EXPECT_GE(hi - lo, 100) << "too quiet to be the sound";
            EXPECT_EQ(f[body], 128) << "should start from silence, without a click";
        }
        // Chunks start at even offsets: the 3123 bytes of LADEN advance by 3124, while 6890 stays
        // 6890.
        at = body + ((size + 1) & ~std::size_t(1));
    }
    EXPECT_EQ(at, f.size()) << "chunks must fill the file, pad byte included";
    EXPECT_TRUE(haveFmt);
    EXPECT_TRUE(haveData);
}

// The file names double as test names, so they must be unique and hold only characters GoogleTest
// accepts there.
INSTANTIATE_TEST_SUITE_P(
    AllWaves, WaveTest,
    ::testing::Values(WaveCase{"SHOTGUN", 11025, 6890}, WaveCase{"LADEN", 11025, 3123},
                      WaveCase{"LEER", 11025, 1254}, WaveCase{"CRY", 11025, 18860},
                      WaveCase{"AUSWAHL", 22050, 11150}, WaveCase{"RATSCH", 11025, 1714},
                      WaveCase{"ASTA", 22050, 41759}, WaveCase{"WELCOME1", 22050, 20854},
                      WaveCase{"SONG", 8000, 54880}, WaveCase{"PISTOL", 11025, 5242}),
    [](const ::testing::TestParamInfo<WaveCase>& i) { return std::string(i.param.name); });

// What the sounds must sound like, measured on their samples.
std::vector<double> WaveSamples(const char* name) {
    // Scales bytes to -1 up to 127/128, with 128 becoming exactly 0. A missing file, or a data
    // chunk running past the end, gives an empty result, so callers assert the size before
    // indexing.
    const Bytes f = ReadAsset(std::string(name) + ".wav");
    std::vector<double> out;
    std::size_t at = 12;
    while (at + 8 <= f.size()) {
        const std::uint32_t id = U32(f, at), size = U32(f, at + 4);
        if (id == 0x61746164u && at + 8 + size <= f.size()) {  // "data"
            for (std::size_t i = at + 8; i < at + 8 + size; ++i)
                out.push_back((f[i] - 128) / 128.0);
            break;
        }
        at += 8 + ((size + 1) & ~std::size_t(1));
    }
    return out;
}

double RmsDb(const std::vector<double>& xs, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += xs[i] * xs[i];
    return 10.0 * std::log10(sum / double(to - from) + 1e-12);
}

// Level in 5 ms steps (dB RMS).
std::vector<double> Levels(const std::vector<double>& xs, std::size_t step) {
    // A tail shorter than one step is dropped: 1714 samples in steps of 55 give 31 levels and
    // leave 9 samples out.
    std::vector<double> out;
    for (std::size_t i = 0; i + step <= xs.size(); i += step) out.push_back(RmsDb(xs, i, i + step));
    return out;
}

TEST(SoundShape, ShotgunOpensWithABrightCrackLouderThanItsBoom) {
    const std::vector<double> x = WaveSamples("SHOTGUN");
    ASSERT_EQ(x.size(), 6890u);
    const std::size_t ms = 11;  // samples per millisecond at 11025 Hz, rounded down
    std::size_t loudest = 0;
    // The strict comparison keeps the earliest of equally loud samples.
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) > std::fabs(x[loudest])) loudest = i;
    EXPECT_LT(loudest, 5 * ms) << "the loudest moment belongs to the first 5 ms";
    EXPECT_GE(std::fabs(x[loudest]), 0.9);
    EXPECT_GE(RmsDb(x, 0, 55) - RmsDb(x, 220, 662), 6.0) << "first 5 ms against 20-60 ms";
    // Share of the first 30 ms above 1 kHz, by a plain DFT.
    const std::size_t n = 331;
    double total = 0, high = 0;
    // Bins are 11025 / 331, about 33.3 Hz, apart, so k = 31 (about 1033 Hz) is the first counted
    // as high. Starting at 1 leaves out the constant offset, which would only swell the total.
    for (std::size_t k = 1; k <= n / 2; ++k) {
        double re = 0, im = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = 2 * 3.14159265358979 * double(k * i) / double(n);
            re += x[i] * std::cos(w);
            im -= x[i] * std::sin(w);
        }
        total += re * re + im * im;
        if (double(k) * 11025.0 / double(n) >= 1000.0) high += re * re + im * im;
    }
    EXPECT_GE(high / total, 0.45);
}

TEST(SoundShape, MenuClickIsOverWithinATenthOfASecond) {
    const std::vector<double> x = WaveSamples("AUSWAHL");
    ASSERT_EQ(x.size(), 11150u);
    EXPECT_GE(RmsDb(x, 0, 441), -20.0) << "clearly audible at first";
    // Sample 2205 is 0.1 s at 22050 Hz. Exact comparison works because only byte 128 converts to
    // 0.
    for (std::size_t i = 2205; i < x.size(); ++i) ASSERT_EQ(x[i], 0.0) << "sample " << i;
}

TEST(SoundShape, CockingIsTwoStrikesWithAGapBetween) {
    const std::vector<double> x = WaveSamples("RATSCH");
    const std::vector<double> lv = Levels(x, 55);  // 5 ms steps
    // Makes begin() + 10 valid and leaves the second search at least 20 steps.
    ASSERT_GE(lv.size(), 30u);
    // The loudest step of each half, and the quietest step between them.
    const auto first = std::max_element(lv.begin(), lv.begin() + 10);
    // The split at step 10, about 50 ms, puts the second peak after the first, so the range
    // searched for the gap is not empty.
    const auto second = std::max_element(lv.begin() + 10, lv.end());
    const double gap = *std::min_element(first, second);
    EXPECT_GE(second - first, 8) << "at least 40 ms apart";
    EXPECT_GE(*first, -20.0);
    EXPECT_GE(*second, -20.0);
    EXPECT_LE(std::fabs(*first - *second), 6.0) << "both parts clearly audible";
    // Measured from the weaker strike: peaks of -15 and -18 need a step at or below -30 between
    // them.
    EXPECT_LE(gap, std::min(*first, *second) - 12.0) << "two parts, not one smear";
}

}  // namespace
