/*
 * Checks that positions are clamped to the 640 by 480 screen one axis at a time, and that
 * whole-number scaling starts at exactly twice that size.
 */
#include "platform/sdl/screen_map.h"

#include <gtest/gtest.h>

namespace {

// Input x, y and expected ex, ey: {700, -3} becomes {639, 0}.
struct ClampCase {
    int x, y, ex, ey;
};

// Positions over the letterbox bars arrive outside 0..639 and 0..479.
const ClampCase kClamp[] = {
    {320, 240, 320, 240}, {0, 0, 0, 0},       {639, 479, 639, 479}, {-1, -1, 0, 0},
    {-80, 300, 0, 300},   {640, 480, 639, 479}, {700, -3, 639, 0},  {100, 5000, 100, 479},
};

TEST(ClampToScreen, KeepsPositionsOnTheScreen) {
    for (const ClampCase& c : kClamp) {
        const sdlhost::ScreenPoint p = sdlhost::ClampToScreen(c.x, c.y);
        EXPECT_EQ(p.x, c.ex) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.ey) << c.x << "," << c.y;
    }
}

// 1920 by 1080 passes although 1080 is no multiple of 480; one pixel short on either axis refuses.
TEST(UseIntegerScale, OnlyFromTwiceTheScreenInBothDirections) {
    EXPECT_TRUE(sdlhost::UseIntegerScale(1280, 960));
    EXPECT_TRUE(sdlhost::UseIntegerScale(1920, 1080));
    EXPECT_FALSE(sdlhost::UseIntegerScale(1279, 960));
    EXPECT_FALSE(sdlhost::UseIntegerScale(1280, 959));
    EXPECT_FALSE(sdlhost::UseIntegerScale(1024, 768));
}

}  // namespace
