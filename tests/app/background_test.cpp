// The background each game state puts up, over the real display.

#include <vector>

#include "app/game_flow.h"
#include "app/globals.h"
#include "app/state_background.h"
#include "tests/support/display_fixture.h"

namespace {

TEST_F(DisplayTest, BackgroundsFollowTheStateWithTheIntroRule) {
    // The menu, help and round pictures as the game sees them.
    ASSERT_EQ(ReloadBitmap(BackgroundSurface, "BMP1"), DD_OK);
    const std::vector<uint8_t> title = Snapshot(BackgroundSurface);
    ASSERT_EQ(ReloadBitmap(BackgroundSurface, "BMP2"), DD_OK);
    const std::vector<uint8_t> help = Snapshot(BackgroundSurface);
    const std::vector<uint8_t> black(640 * 480,
                                     static_cast<uint8_t>(MatchColor(BackBuffer, RGB(0, 0, 0))));
    ASSERT_NE(title, help);
    Fill(BackgroundSurface, 0xEE);

    lastBackgroundState = NO_BACKGROUND_STATE;
    // The first frame runs in the intro and loads the title once more.
    SetBackgroundForState(STATE_INTRO);
    EXPECT_EQ(lastBackgroundState, STATE_INTRO);
    EXPECT_EQ(Snapshot(BackgroundSurface), title);
    // The intro draws onto it; the menu after the intro keeps that.
    DrawSprite(100, 100, SPR_BULLET_HOLE);
    const std::vector<uint8_t> composed = Snapshot(BackgroundSurface);
    SetBackgroundForState(STATE_MENU);
    EXPECT_EQ(lastBackgroundState, STATE_MENU);
    EXPECT_EQ(Snapshot(BackgroundSurface), composed);
    SetBackgroundForState(STATE_MENU);
    EXPECT_EQ(Snapshot(BackgroundSurface), composed);

    SetBackgroundForState(STATE_HELP);
    EXPECT_EQ(Snapshot(BackgroundSurface), help);
    SetBackgroundForState(STATE_MENU);
    EXPECT_EQ(Snapshot(BackgroundSurface), title);
    SetBackgroundForState(STATE_GET_READY);
    EXPECT_EQ(lastBackgroundState, STATE_GET_READY);

    // A round clears to black once; its holes stay through name entry and list.
    SetBackgroundForState(STATE_PLAYING);
    EXPECT_EQ(Snapshot(BackgroundSurface), black);
    DrawSprite(200, 200, SPR_BULLET_HOLE);
    const std::vector<uint8_t> holes = Snapshot(BackgroundSurface);
    ASSERT_NE(holes, black);
    SetBackgroundForState(STATE_PLAYING);
    EXPECT_EQ(Snapshot(BackgroundSurface), holes);
    SetBackgroundForState(STATE_NAME_ENTRY);
    EXPECT_EQ(Snapshot(BackgroundSurface), holes);
    SetBackgroundForState(STATE_HIGHSCORE);
    EXPECT_EQ(Snapshot(BackgroundSurface), holes);
    SetBackgroundForState(STATE_MENU);
    EXPECT_EQ(Snapshot(BackgroundSurface), title);
}

}  // namespace
