// The screens outside a round, frame by frame: the first menu over the
// intro's decorated title, the plain title after help and back, the
// pointer's frames, the drops falling over the menu, the help picture and
// the list, and the sound-off icon.

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/driver/menu_scenario.h"
#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

class MenuFrames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GameArt().ok) << "assets not readable"; }
    TempDir dir;
};

TEST_F(MenuFrames, FirstMenuOverTheDecoratedTitlePlainAfterHelpAndBack) {
    MenuScenario s;
    s.Shot();  // frame 624: the intro's last step, the menu already drawn
    s.Frames(1);
    s.Shot();
    s.Move(320, 435);  // HILFE-CREDITS
    s.Frames(1);
    s.Shot();
    s.Click(320, 435);
    s.Frames(1);
    s.Shot();  // the help picture
    s.Click(10, 10);
    s.Frames(1);
    s.Shot();  // back: the plain title
    // No drop yet in these frames: every shot is compared whole, and the
    // driver's count is checked to be 0.
    s.RunAndCompare();
}

TEST_F(MenuFrames, PointerFollowsTheMouseEveryFrameAndTurnsOnTheTenthSecond) {
    // Every frame for more than a second of menu, the mouse moving each
    // frame over the items and the title; six pointer frames cycle.
    MenuScenario s;
    for (int i = 0; i < 80; ++i) {
        s.Move(100 + 5 * i, 380 + (i * 7) % 100);
        s.Frames(1);
        s.Shot();
    }
    const auto states = s.RunAndCompare();
    ASSERT_FALSE(states.empty());
    EXPECT_GT(states.back()["drops"].get<int>(), 0)
        << "the drops fall over the menu in these frames";
}

TEST_F(MenuFrames, DropsRainOverHelpAndListFiveASecondOnHelp) {
    MenuScenario s;
    s.Move(320, 435);
    s.Click(320, 435);
    for (int i = 0; i < 4; ++i) {  // about four seconds of help
        s.Frames(60);
        s.Shot(kScreenH, i > 0);
    }
    s.State();
    s.Click(320, 300);  // back to the menu
    s.Move(320, 420);   // HIGHSCORE
    s.Click(320, 420);
    for (int i = 0; i < 3; ++i) {
        s.Frames(25);
        s.Shot(kScreenH, true);
    }
    const auto states = s.RunAndCompare();
    ASSERT_EQ(2u, states.size());
    EXPECT_EQ(6, states[0]["state"].get<int>());
    // Five a second on help, falling for less than a second each.
    EXPECT_GE(states[0]["drops"].get<int>(), 5);
}

TEST_F(MenuFrames, ListRowsAtTheirLinesAndEmptyRowsLeftOut) {
    // A stored table of nine results and one row with no kills, opened from
    // the first menu: it stands over the intro's picture, row 0 at y 150,
    // the others 17 apart from 169; no row has markers.
    std::string file(280, '\0');
    for (int i = 0; i < 10; ++i) {
        const std::string name = "SPIELER " + std::to_string(i + 1);
        std::memcpy(&file[20 * i], name.c_str(), name.size());
        const int32_t kills = i < 9 ? 90 - 10 * i : 0, points = 5000 - 400 * i;
        std::memcpy(&file[200 + 4 * i], &kills, 4);
        std::memcpy(&file[240 + 4 * i], &points, 4);
    }
    ASSERT_TRUE(WriteFileBytes(dir.File("ZORVA Highscore"), file));
    const DriverRun run = RunDriver("frames " + std::to_string(kMenuFrame) +
                                    "\nclick 320 420\nframes 1\nshot list.bmp\n"
                                    "frames 5\nshot list2.bmp\nstate\n");
    ASSERT_EQ(0, run.exitCode) << run.errors;
    ASSERT_EQ(1, run.States().at(0)["state"]);
    ASSERT_EQ(0, run.States().at(0)["drops"]);

    Canvas want = DecoratedTitle();
    want.CentredText(30, "HIGHSCORE", 20);
    want.CentredText(110, "P: NAME:         ABSCHUESSE:  PUNKTE:", 12);
    const int rowY[9] = {150, 169, 186, 203, 220, 237, 254, 271, 288};
    for (int i = 0; i < 9; ++i) {
        char row[80];
        std::snprintf(row, sizeof(row), "%-2d %-20s %4d  %7d", i + 1,
                      ("SPIELER " + std::to_string(i + 1)).c_str(), 90 - 10 * i, 5000 - 400 * i);
        want.CentredText(rowY[i], row, 12);
    }
    for (const char* name : {"list.bmp", "list2.bmp"}) {
        Picture shot;
        ASSERT_TRUE(ReadBmp8(name, &shot));
        EXPECT_EQ("", Differences(shot, want)) << name;
    }
}

TEST_F(MenuFrames, SoundOffIconUnderEveryScreen) {
    // Without a sound device the loudspeaker is in the corner from the
    // intro on; the pointer in the corner is drawn over it.
    MenuScenario s(false);
    s.Frames(1);
    s.Shot();
    s.Move(620, 470);
    s.Frames(1);
    s.Shot();
    s.RunAndCompare({"--no-sound"});
}

TEST_F(MenuFrames, F2SwitchesTheIconWithSoundOnAndOff) {
    MenuScenario s;
    s.Frames(1);
    s.Shot();
    s.KeyF2();
    s.Frames(1);
    s.Shot();
    s.KeyF2();
    s.Frames(1);
    s.Shot();
    s.RunAndCompare();
}

}  // namespace
