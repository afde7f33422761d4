// Sprite drawing with its rejection and clipping, sheet rectangles, and the
// background of each game state.

#include <vector>

#include "tests/support/display_fixture.h"

namespace {

// One DrawSprite position and the part of the 16 by 16 cell that should appear. At x = -5 five
// columns are cut off: the screen area runs from 0 to 11 and starts with cell column 5.
struct ClipCase {
    int32_t x, y;
    // Where the cell lands on the screen (right and bottom exclusive) and
    // which of its pixels comes first; an empty area when nothing is drawn.
    RECT screen;
    int32_t cellX, cellY;
};

TEST_F(DisplayTest, DrawSpriteRejectsAndClipsAtTheScreenEdges) {
    const ClipCase cases[] = {
        {-17, 100, {0, 0, 0, 0}, 0, 0},         {640, 100, {0, 0, 0, 0}, 0, 0},
        {-16, 100, {0, 0, 0, 0}, 0, 0},  // passes the test, copies nothing
        {100, -16, {0, 0, 0, 0}, 0, 0},         {100, 480, {0, 0, 0, 0}, 0, 0},
        {639, 479, {639, 479, 640, 480}, 0, 0}, {-5, 470, {0, 470, 11, 480}, 5, 0},
        {624, 464, {624, 464, 640, 480}, 0, 0}, {630, 10, {630, 10, 640, 26}, 0, 0},
        {10, -5, {10, 0, 26, 11}, 0, 5},        {300, 200, {300, 200, 316, 216}, 0, 0},
    };
    // With no pixel left out by the colour key, the whole visible part of the cell can be
    // compared.
    KeyNothing(SpriteSheetSurface);
    // SPR_SOUND_OFF is cell column 148 mod 37 = 0, row 4.
    const int cellLeft = 0, cellTop = 4 * 17;
    for (const ClipCase& c : cases) {
        Fill(BackBuffer, 0xEE);
        DrawSprite(c.x, c.y, SPR_SOUND_OFF);
        // Mismatches are counted and reported once per case, since a wrong position could
        // otherwise print thousands of failures.
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // An empty rectangle contains no pixel, so those cases require the whole screen to
                // keep its fill.
                const bool inside = x >= c.screen.left && x < c.screen.right && y >= c.screen.top &&
                                    y < c.screen.bottom;
                // Maps a screen pixel back to the sheet. For x = -5, screen column 0 reads sheet
                // column 0 + 5 + 0 = 5 and column 10 reads 15, the last of the cell.
                const uint8_t expected =
                    inside ? At(SpriteSheetSurface, cellLeft + c.cellX + x - c.screen.left,
                                cellTop + c.cellY + y - c.screen.top)
                           : 0xEE;
                if (At(BackBuffer, x, y) != expected) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "DrawSprite(" << c.x << ", " << c.y << ")";
    }
}

TEST_F(DisplayTest, DrawSpriteLeavesTheSheetBackgroundOut) {
    const uint32_t key = Key(SpriteSheetSurface);
    Fill(BackBuffer, 0xEE);
    DrawSprite(100, 50, SPR_SOUND_OFF);
    int keyed = 0;
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t cell = At(SpriteSheetSurface, x, 68 + y);
            const uint8_t shown = At(BackBuffer, 100 + x, 50 + y);
            // The key is compared with the sheet's pixel, not the screen's: where the sheet holds
            // it, the fill must show through.
            if (cell == key) {
                ++keyed;
                EXPECT_EQ(shown, 0xEE);
            } else {
                ++drawn;
                EXPECT_EQ(shown, cell);
            }
        }
    // The cell must contain both kinds of pixel, or one of the two branches above would never have
    // been tested.
    EXPECT_GT(keyed, 0);
    EXPECT_GT(drawn, 0);
}

TEST_F(DisplayTest, BulletHolesGoIntoTheBackgroundOnly) {
    KeyNothing(SpriteSheetSurface);
    Fill(BackBuffer, 0xEE);
    // The two surfaces get different fills, so each check also tells which surface it is looking
    // at.
    Fill(BackgroundSurface, 0xDD);
    DrawSprite(20, 30, SPR_BULLET_HOLE);
    // Sprite 77: column 3, row 2 of the sheet.
    EXPECT_EQ(At(BackgroundSurface, 20, 30), At(SpriteSheetSurface, 51, 34));
    // The opposite corner of the cell: 20 + 15 and 30 + 15 on the background, 51 + 15 and 34 + 15
    // on the sheet. Column 36 is the first one outside.
    EXPECT_EQ(At(BackgroundSurface, 35, 45), At(SpriteSheetSurface, 66, 49));
    EXPECT_EQ(At(BackgroundSurface, 36, 30), 0xDD);
    EXPECT_EQ(Snapshot(BackBuffer), std::vector<uint8_t>(640 * 480, 0xEE));
}

TEST_F(DisplayTest, BlitSheetRectCopiesWholeRectanglesOrNothing) {
    KeyNothing(SpriteSheetSurface);
    struct Case {
        const char* what;
        int32_t x, y, left, top, right, bottom, toBackground, useColorKey;
        bool drawn;
    };
    // Right and bottom belong to the rectangle here. The crater is 626 - 571 + 1 = 56 pixels wide,
    // so at x = 584 it ends on column 639 and fits, while at 585 it would reach 640 and is dropped
    // whole instead of being clipped as a sprite is.
    const Case cases[] = {
        {"banner", 70, 200, 80, 86, 568, 106, 1, 1, true},
        {"crater in the corner", 584, 424, 571, 52, 626, 107, 1, 1, true},
        {"crater over the right edge", 585, 10, 571, 52, 626, 107, 1, 1, false},
        {"crater over the bottom edge", 10, 425, 571, 52, 626, 107, 1, 1, false},
        {"opaque", 5, 6, 0, 0, 3, 3, 1, 0, true},
        {"neither keyed nor opaque", 5, 6, 0, 0, 3, 3, 1, 2, false},
        {"into the back buffer", 5, 6, 0, 0, 3, 3, 0, 1, true},
        {"any other target value is the back buffer", 5, 6, 0, 0, 3, 3, 7, 1, true},
    };
    for (const Case& c : cases) {
        Fill(BackBuffer, 0xEE);
        Fill(BackgroundSurface, 0xEE);
        BlitSheetRect(c.x, c.y, c.left, c.top, c.right, c.bottom, c.toBackground, c.useColorKey);
        // Only the value 1 selects the background; 0 and 7 both mean the back buffer.
        LPDIRECTDRAWSURFACE target = c.toBackground == 1 ? BackgroundSurface : BackBuffer;
        LPDIRECTDRAWSURFACE other = c.toBackground == 1 ? BackBuffer : BackgroundSurface;
        EXPECT_EQ(Snapshot(other), std::vector<uint8_t>(640 * 480, 0xEE)) << c.what;
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // The comparisons use <= because both far edges are inclusive: the rectangle 0, 0,
                // 3, 3 covers 4 by 4 pixels.
                const bool inside = c.drawn && x >= c.x && x <= c.x + c.right - c.left &&
                                    y >= c.y && y <= c.y + c.bottom - c.top;
                const uint8_t expected =
                    inside ? At(SpriteSheetSurface, c.left + x - c.x, c.top + y - c.y) : 0xEE;
                if (At(target, x, y) != expected) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

}  // namespace
