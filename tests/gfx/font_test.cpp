// Text in the sprite font: each text must draw exactly what the listed
// sprite calls draw.

#include <string>
#include <vector>

#include "gfx/font.h"
#include "tests/support/display_fixture.h"

namespace {

// One expected DrawSprite call. The sprite number is the character's position in FONT_CHARSET, so
// A is 0, Z is 25, the digit 1 is 26 and the digit 0, which follows 9, is 35.
struct Glyph {
    int32_t x, y, sprite;
};

// With centered equal to 1 the start moves left by half the text's width, in whole pixels: nine
// characters at width 20 give 320 - 180 / 2 = 230, and three at width 11 give 320 - 33 / 2 = 304.
// A newline counts in that length, so "AB\nC" is four characters long and starts at 320 - 40 / 2 =
// 300 on both lines.
struct TextCase {
    const char* what;
    int32_t x, y;
    std::string text;
    int32_t charWidth, lineHeight, centered;
    std::vector<Glyph> glyphs;
};

TEST_F(DisplayTest, DrawTextPlacesGlyphsByColumnLineAndOneCentringOffset) {
    const TextCase cases[] = {
        {"HIGHSCORE centred",
         320,
         30,
         "HIGHSCORE",
         20,
         10,
         1,
         {{230, 30, 7},
          {250, 30, 8},
          {270, 30, 6},
          {290, 30, 7},
          {310, 30, 18},
          {330, 30, 2},
          {350, 30, 14},
          {370, 30, 17},
          {390, 30, 4}}},
        {"a space leaves a column", 0, 0, "A B", 10, 0, 0, {{0, 0, 0}, {20, 0, 1}}},
        {"a newline starts the next line",
         0,
         0,
         "AB\nC",
         10,
         10,
         0,
         {{0, 0, 0}, {10, 0, 1}, {0, 10, 2}}},
        {"a character outside the font", 0, 0, "a1", 10, 0, 0, {{10, 0, 26}}},
        {"digits 0 and 1", 0, 0, "01", 12, 0, 0, {{0, 0, 35}, {12, 0, 26}}},
        {"marks",
         100,
         100,
         "!:?,-><",
         16,
         0,
         0,
         {{100, 100, 36},
          {116, 100, 37},
          {132, 100, 38},
          {148, 100, 39},
          {164, 100, 41},
          {180, 100, 42},
          {196, 100, 43}}},
        {"length 4 at width 12",
         320,
         50,
         "ABCD",
         12,
         0,
         1,
         {{296, 50, 0}, {308, 50, 1}, {320, 50, 2}, {332, 50, 3}}},
        {"length 3 at width 11",
         320,
         50,
         "ABC",
         11,
         0,
         1,
         {{304, 50, 0}, {315, 50, 1}, {326, 50, 2}}},
        {"one offset for all lines",
         320,
         0,
         "AB\nC",
         10,
         10,
         1,
         {{300, 0, 0}, {310, 0, 1}, {300, 10, 2}}},
        {"centred only when 1", 320, 0, "AB", 10, 0, 2, {{320, 0, 0}, {330, 0, 1}}},
        {"bytes above 127 and lower case", 0, 0, "\xC4x.Z", 10, 0, 0, {{30, 0, 25}}},
        {"empty", 320, 0, "", 10, 10, 1, {}},
        {"clipped at the edge", 630, 470, "W", 10, 0, 0, {{630, 470, 22}}},
    };
    KeyNothing(SpriteSheetSurface);
    for (const TextCase& c : cases) {
        // Both passes start from the same fill, so leftovers of the previous case cannot make them
        // agree or differ.
        Fill(BackBuffer, 0xEE);
        for (const Glyph& g : c.glyphs) DrawSprite(g.x, g.y, g.sprite);
        const std::vector<uint8_t> expected = Snapshot(BackBuffer);
        // If the sprite calls drew nothing, two untouched buffers would compare equal and the case
        // would prove nothing. Only a case without glyphs may leave the fill as it was.
        if (!c.glyphs.empty()) {
            ASSERT_NE(expected, std::vector<uint8_t>(640 * 480, 0xEE)) << c.what;
        }
        Fill(BackBuffer, 0xEE);
        DrawText(c.x, c.y, c.text.c_str(), c.charWidth, c.lineHeight, c.centered);
        EXPECT_EQ(Snapshot(BackBuffer), expected) << c.what;
    }
}

TEST(FontCharset, SeventyTwoPositionsWithTheGlyphsFirst) {
    static_assert(sizeof(FONT_CHARSET) == CHARSET_SCAN_LENGTH, "72 positions");
    EXPECT_EQ(std::string(FONT_CHARSET), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!:?, -><");
    // The string comparison stops at the first zero, after 44 characters, so the remaining
    // positions up to 71 are checked one by one.
    for (int i = 44; i < CHARSET_SCAN_LENGTH; ++i) EXPECT_EQ(FONT_CHARSET[i], 0) << i;
}

}  // namespace
