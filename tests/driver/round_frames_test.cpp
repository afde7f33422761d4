// A round's frames: the lead-in over the title, the HUD line, the crosshair
// and the shells at the mouse, bullet holes on the black field, the drops
// frozen and hidden during play and falling on afterwards, and a loss of
// the surfaces in the middle of a round.

#include <gtest/gtest.h>

#include "tests/driver/menu_scenario.h"
#include "tests/support/temp_dir.h"

namespace {

// The first figure rises from y 490 and is drawn 15 rows higher; in the
// round's first frames it covers nothing above this row.
constexpr int kAboveFigure = 460;

class RoundFrames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GameArt().ok) << "assets not readable"; }
    TempDir dir;
};

TEST_F(RoundFrames, HudCrosshairShellsAndHolesOnTheBlackField) {
    MenuScenario s;
    s.Click(320, 405);  // START
    s.Frames(68);
    s.Shot();  // the lead-in: the plain title, nothing drawn over it
    s.Frames(1);
    ASSERT_EQ(5, s.state());
    s.Frames(1);
    ASSERT_EQ(0, s.state()) << "the second one-second tick begins the round";
    s.Shot(kAboveFigure);  // the round's drawings still over the title
    s.Frames(1);
    s.Shot(kAboveFigure);  // the black field
    s.Click(100, 100);
    s.Click(500, 60);
    s.Click(3, 300);  // a hole clipped at the left edge
    s.RightClick(400, 250);
    s.Frames(1);
    s.Shot(kAboveFigure);
    s.Move(630, 200);  // crosshair and shells clipped at the right edge
    s.Frames(1);
    s.Shot(kAboveFigure);
    s.RunAndCompare();
}

TEST_F(RoundFrames, ShotBeforeTheBlackFieldLosesItsHole) {
    // The tick that begins the round comes after that frame chose its
    // background, so the black field is put up one frame later: a hole shot
    // in between lands on the title and is painted over with it.
    MenuScenario s;
    s.Click(320, 405);
    s.Frames(70);
    ASSERT_EQ(0, s.state());
    s.Click(100, 100);
    s.Move(300, 200);
    s.Frames(1);
    s.Shot(kAboveFigure);  // black, no hole, one shell fewer
    s.RunAndCompare();
}

TEST_F(RoundFrames, HudLineStartsAtX55) {
    // "PUNKTE:    0 GETROFFEN:  0 VON  1 SCHUSSVERBRAUCH:  0", 53 columns
    // of 10 centred on 320: its P covers x 55 to 70, nothing left of it.
    MenuScenario s;
    s.Click(320, 405);
    s.Frames(71);
    s.Shot(kAboveFigure);
    s.RunAndCompare();

    Picture shot;
    ASSERT_TRUE(ReadBmp8("f695-0.bmp", &shot));
    const Picture& sheet = GameArt().sheet;
    const int p = GlyphOf('P');
    int glyphPixels = 0;
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(GameArt().black, shot.At(54, y)) << "row " << y;
        for (int x = 0; x < 16; ++x) {
            const uint8_t v = sheet.At(p % 37 * 17 + x, p / 37 * 17 + y);
            if (v == GameArt().black) continue;
            ++glyphPixels;
            EXPECT_EQ(v, shot.At(55 + x, y)) << "glyph pixel " << x << "," << y;
        }
    }
    EXPECT_GT(glyphPixels, 20);
    for (int x = 0; x < 55; ++x)
        for (int y = 0; y < 16; ++y) ASSERT_EQ(GameArt().black, shot.At(x, y)) << x << "," << y;
}

TEST_F(RoundFrames, DropsStandStillAndHiddenDuringPlayAndFallOnAfter) {
    // At 16 ms a frame every drop has fallen out before the two-second
    // lead-in is over; at 200 ms (five frames a second, a step a frame)
    // they are still falling when the round begins. Where they stand is
    // pinned by the drops_paused case of tests/driver/golden.txt, the same
    // script.
    constexpr int kSlowFrameMs = 200;
    constexpr int kClearOfFigure = 440;
    MenuScenario s(true, kSlowFrameMs);
    s.Move(320, 435);
    s.Click(320, 435);  // help: five drops a second
    s.Frames(8);
    while (!s.tick1000()) s.Frames(1);
    s.Click(320, 300);
    s.Click(320, 405);  // START right after a spawn
    ASSERT_EQ(5, s.state());
    s.Frames(1);
    s.State();
    s.Shot();  // lead-in: the title, the drops over it (still above the top edge)
    while (s.state() != 0) s.Frames(1);
    s.Frames(1);
    s.State();
    s.Shot(kClearOfFigure);  // none of them drawn: compared whole
    s.KeyEscape();
    s.Frames(1);
    s.State();
    s.Shot(kScreenH, true);  // the menu: the same drops fall on
    s.Frames(3);
    s.Shot(kScreenH, true);
    const auto states = s.RunAndCompare();
    ASSERT_EQ(4u, states.size());
    EXPECT_EQ(5, states[0]["state"].get<int>());
    EXPECT_GT(states[0]["drops"].get<int>(), 1) << "the fixture needs drops over the lead-in";
    // No drop started or ended through the round: the count when play
    // began stands until the menu is back.
    EXPECT_EQ(0, states[1]["state"].get<int>());
    const int atRound = states[1]["drops"].get<int>();
    EXPECT_GT(atRound, 1) << "the fixture needs drops falling when play starts";
    EXPECT_EQ(3, states[2]["state"].get<int>());
    EXPECT_EQ(atRound, states[2]["drops"].get<int>());
}

TEST_F(RoundFrames, LostSurfacesSkipAFrameAndTheRoundGoesOnOverTheTitle) {
    MenuScenario s;
    s.Click(320, 405);
    s.Frames(71);
    s.Click(100, 100);
    s.Click(500, 300);
    s.Frames(1);
    s.Shot(kAboveFigure);  // holes on black
    s.LoseSurfaces();
    s.Frames(1);
    ASSERT_EQ(s.frame() - 1, s.presents());
    s.Shot(kAboveFigure);  // still the frame before
    s.Frames(1);
    s.Shot(kAboveFigure);  // the title, holes gone
    s.Click(200, 200);     // new holes land on the title
    s.Frames(2);
    s.Shot(kAboveFigure);
    s.RunAndCompare();
}

}  // namespace
