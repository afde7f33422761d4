// When a watched recording's frames are due: as far apart as recorded, a
// long gap shortened to a second, and a host far behind going on from now.

#include "replay/replay_pace.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kMs = 1000000;

TEST(ReplayPaceTest, FramesAreDueAsFarApartAsRecorded) {
    replay::ReplayPace pace;
    EXPECT_EQ(pace.Next(5000 * kMs, 16), 5016 * kMs);  // the first from now
    // On time or a little late, the next is due after the one before, so
    // small delays do not add up.
    EXPECT_EQ(pace.Next(5016 * kMs, 17), 5033 * kMs);
    EXPECT_EQ(pace.Next(5040 * kMs, 16), 5049 * kMs);
    EXPECT_EQ(pace.Next(5040 * kMs + replay::ReplayPace::kLateNs - 9 * kMs, 16), 5065 * kMs);
}

TEST(ReplayPaceTest, ALongGapShowsForASecondAtMost) {
    replay::ReplayPace pace;
    pace.Next(100 * kMs, 16);
    EXPECT_EQ(pace.Next(116 * kMs, 4000000000u), 1116 * kMs);  // a clock that went back
}

TEST(ReplayPaceTest, FarBehindItGoesOnFromNow) {
    replay::ReplayPace pace;
    pace.Next(100 * kMs, 16);
    EXPECT_EQ(pace.Next(116 * kMs + replay::ReplayPace::kLateNs + 1, 16),
              116 * kMs + replay::ReplayPace::kLateNs + 1 + 16 * kMs);
    pace.Reset();
    EXPECT_EQ(pace.Next(7 * kMs, 16), 23 * kMs);
}

}  // namespace
