// The screens outside a round, frame by frame: the first menu over the
// intro's decorated title, the plain title after help and back, the
// pointer's frames, the drops falling over the menu, the help picture and
// the list, and the sound-off icon.

#include <gtest/gtest.h>

#include "tests/frames/menu_scenario.h"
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
    ASSERT_EQ(0, s.drops().Falling()) << "no drop yet in these frames";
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
    ASSERT_GT(s.drops().Falling(), 0) << "the drops fall over the menu in these frames";
    s.RunAndCompare();
}

TEST_F(MenuFrames, DropsRainOverHelpAndListFiveASecondOnHelp) {
    MenuScenario s;
    s.Move(320, 435);
    s.Click(320, 435);
    for (int i = 0; i < 4; ++i) {  // about four seconds of help
        s.Frames(60);
        s.Shot();
    }
    const int onHelp = s.drops().Falling();
    EXPECT_GE(onHelp, 5);
    s.Click(320, 300);  // back to the menu
    s.Move(320, 420);   // HIGHSCORE
    s.Click(320, 420);
    for (int i = 0; i < 3; ++i) {
        s.Frames(25);
        s.Shot();
    }
    s.RunAndCompare();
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
