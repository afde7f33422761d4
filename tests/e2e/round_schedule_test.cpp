// The round schedule run tick by tick in-process: the lead-in, the exact
// launch values of the fixed random sequence, the round's end, and the
// full pool that lengthens the round.

#include <vector>

#include <gtest/gtest.h>

#include "app/frame.h"
#include "app/game_flow.h"
#include "app/round_stats.h"
#include "sim/object_pool.h"
#include "sim/random.h"
#include "sim/trig.h"

namespace {

struct Launch {
    int32_t a, s, r;
};

// The launches a fresh generator gives: angle, speed and x drawn in this order.
std::vector<Launch> ExpectedLaunches(uint32_t seed, int count) {
    std::vector<Launch> launches;
    for (int i = 0; i < count; ++i) {
        Launch l{};
        seed = seed * 214013u + 2531011u;
        l.a = static_cast<int32_t>((seed >> 16) & 32767u) % 60;
        seed = seed * 214013u + 2531011u;
        l.s = static_cast<int32_t>((seed >> 16) & 32767u) % 40;
        seed = seed * 214013u + 2531011u;
        l.r = static_cast<int32_t>((seed >> 16) & 32767u) % 100;
        launches.push_back(l);
    }
    return launches;
}

class RoundScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        randomGenerator.seed = 1;
        gameFlow.state = STATE_GET_READY;
        gameFlow.phaseCounter = 0;
        roundStats.Reset();
        objectPool.ClearPool();
    }
    // Ticks until the round has ended; returns how many it took.
    int TicksToNameEntry(int limit) {
        int ticks = 0;
        while (gameFlow.state != STATE_NAME_ENTRY && ticks < limit) {
            RunOncePerSecond();
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(RoundScheduleTest, LeadInTakesTwoTicksAndTheSecondLaunchesTheFirstFigure) {
    RunOncePerSecond();
    EXPECT_EQ(gameFlow.state, STATE_GET_READY);
    EXPECT_EQ(gameFlow.phaseCounter, 1);
    EXPECT_EQ(objectPool.ActiveCount(), 0);
    RunOncePerSecond();
    EXPECT_EQ(gameFlow.state, STATE_PLAYING);
    EXPECT_EQ(roundStats.launched, 1);
    EXPECT_EQ(roundStats.seconds, 1);
    EXPECT_EQ(objectPool.ActiveCount(), 1);
}

TEST_F(RoundScheduleTest, LaunchesExactlyOneHundredFiguresWithTheSequencesValues) {
    const std::vector<Launch> expected = ExpectedLaunches(1, 100);
    const int ticks = TicksToNameEntry(1000);
    EXPECT_EQ(ticks, 2 + 110);  // the lead-in, then 111 counted ticks
    EXPECT_EQ(roundStats.seconds, 111);
    EXPECT_EQ(roundStats.launched, 100);
    ASSERT_EQ(objectPool.ActiveCount(), 100);
    for (int k = 0; k < 100; ++k) {
        const GameObject& o = objectPool.slots[k];
        const double angle = (60 + expected[k].a) / 57.29578;
        const double speed = 60 + expected[k].s;
        EXPECT_EQ(o.kind, KIND_FIGURE);
        EXPECT_EQ(o.x, 370 - expected[k].r) << "figure " << k;
        EXPECT_EQ(o.y, 490.0);
        EXPECT_EQ(o.speed, speed);
        EXPECT_EQ(o.angle, angle);
        EXPECT_EQ(o.vx, TRIG_TABLE[60 + expected[k].a].cosine * speed) << "figure " << k;
        EXPECT_EQ(o.vy, TRIG_TABLE[60 + expected[k].a].sine * speed) << "figure " << k;
    }
    // The first launch from a fresh generator: 41, 18467, 6334.
    EXPECT_EQ(objectPool.slots[0].x, 370 - 34);
    EXPECT_EQ(objectPool.slots[0].speed, 60 + 27);
}

TEST_F(RoundScheduleTest, EachFailedLaunchForAFullPoolLengthensTheRoundBySecond) {
    RunOncePerSecond();
    RunOncePerSecond();  // round begins, figure 1 in slot 0
    for (int i = 1; i < OBJECT_POOL_SIZE; ++i)
        objectPool.SpawnObject(320, 100, 0, 0, KIND_BLOOD, BLOOD_DOT, 0);
    ASSERT_EQ(objectPool.ActiveCount(), OBJECT_POOL_SIZE);

    const uint32_t seedBefore = randomGenerator.seed;
    for (int i = 0; i < 3; ++i) RunOncePerSecond();
    EXPECT_EQ(roundStats.seconds, 1);
    EXPECT_EQ(roundStats.launched, 1);
    EXPECT_NE(randomGenerator.seed, seedBefore);  // the draws happen anyway

    objectPool.ClearPool();
    const int ticks = TicksToNameEntry(1000);
    EXPECT_EQ(ticks, 110);  // seconds 2..111, each counted
    EXPECT_EQ(roundStats.launched, 100);
    EXPECT_EQ(roundStats.seconds, 111);
}

TEST_F(RoundScheduleTest, SecondsAreTestedOnlyWhilePlaying) {
    RunOncePerSecond();
    RunOncePerSecond();
    roundStats.seconds = 500;  // a round left with Escape keeps its count
    gameFlow.state = STATE_MENU;
    RunOncePerSecond();
    EXPECT_EQ(gameFlow.state, STATE_MENU);
    EXPECT_EQ(roundStats.seconds, 500);
}

}  // namespace
