/*
 * Feeds made-up tick counts to AdvanceClocks and checks which of the 20, 100 and 1000 ms clocks
 * fire. A clock fires when more than its period has passed since it last fired: after 1000016 the
 * fast one is silent at 1000036 and fires at 1000037.
 */
#include <gtest/gtest.h>

#include "app/frame_clock.h"

namespace {

struct Step {
    uint32_t now;
    int32_t tick20, tick100;
    bool second;
};

// The clock is a copy that carries its state from step to step, so the order of the steps matters.
void Play(FrameClock clock, const Step* steps, int count) {
    for (int i = 0; i < count; ++i) {
        const bool second = AdvanceClocks(clock, steps[i].now);
        EXPECT_EQ(clock.frameTime, steps[i].now);
        EXPECT_EQ(clock.tick20, steps[i].tick20) << "at " << steps[i].now;
        EXPECT_EQ(clock.tick100, steps[i].tick100) << "at " << steps[i].now;
        EXPECT_EQ(second, steps[i].second) << "at " << steps[i].now;
    }
}

TEST(FrameClock, AllThreeFireInTheFirstFrameAndThenAfterMoreThanTheirPeriod) {
    const Step steps[] = {
        {1000016, 1, 1, true},  {1000032, 0, 0, false}, {1000036, 0, 0, false},
        {1000037, 1, 0, false}, {1000116, 1, 0, false}, {1000117, 0, 1, false},
        {1001016, 1, 1, false}, {1001017, 0, 0, true},
    };
    Play(FrameClock{}, steps, sizeof(steps) / sizeof(steps[0]));
}

TEST(FrameClock, KeepsFiringAcrossTheWrapOfTheTickCounter) {
    const Step steps[] = {
        {0xFFFFFF00u, 1, 1, true},
        {0xFFFFFF15u, 1, 0, false},  // 21 ms later
        {0x00000004u, 1, 1, false},  // wrapped: 0xEF = 239 ms later
        {0x000002F0u, 1, 1, true},   // 1008 ms after 0xFFFFFF00
    };
    Play(FrameClock{}, steps, sizeof(steps) / sizeof(steps[0]));
}

TEST(FrameClock, NoCatchingUpAfterALongPause) {
    FrameClock clock{};
    AdvanceClocks(clock, 5000);
    EXPECT_TRUE(AdvanceClocks(clock, 65000));
    EXPECT_FALSE(AdvanceClocks(clock, 65016));
    // The last firing becomes the current time, not 6000, so sixty missed seconds yield one
    // firing.
    EXPECT_EQ(clock.lastTick1000, 65000u);
}

}  // namespace
