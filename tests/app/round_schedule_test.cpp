// The round schedule run tick by tick in-process: the lead-in, the exact
// launch values of the fixed random sequence, the round's end, and the
// full pool that lengthens the round.

#include <vector>

#include <gtest/gtest.h>

#include "app/globals.h"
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

// The hundred launches of a round from seed 1 (angle, speed and x draws,
// drawn in this order), pinned from the fixed sequence.
const Launch kExpectedLaunches[100] = {
    {41, 27, 34}, {40, 9, 24},  {18, 38, 62}, {44, 25, 45}, {1, 27, 61},  {11, 35, 42},
    {27, 36, 91}, {24, 22, 53}, {52, 22, 21}, {56, 38, 95}, {47, 6, 71},  {18, 29, 12},
    {47, 19, 35}, {54, 23, 11}, {2, 13, 73},  {44, 21, 11}, {53, 28, 47}, {44, 22, 57},
    {57, 19, 23}, {21, 9, 78},  {16, 35, 90}, {42, 8, 6},   {40, 22, 64}, {28, 6, 5},
    {50, 9, 70},  {50, 6, 1},   {33, 28, 29}, {23, 4, 54},  {36, 0, 66},  {56, 11, 8},
    {24, 39, 26}, {43, 17, 38}, {38, 2, 29},  {41, 33, 15}, {19, 18, 4},  {30, 17, 6},
    {53, 26, 21}, {5, 4, 72},   {30, 29, 77}, {33, 17, 12}, {46, 10, 61}, {36, 35, 67},
    {15, 14, 31}, {52, 30, 50}, {21, 4, 66},  {10, 27, 91}, {7, 17, 57},  {47, 33, 83},
    {5, 29, 9},   {38, 21, 88}, {2, 26, 6},   {10, 13, 68}, {0, 31, 62},  {35, 10, 59},
    {24, 17, 48}, {3, 35, 41},  {2, 30, 91},  {56, 14, 20}, {36, 21, 48}, {39, 28, 84},
    {1, 14, 53},  {19, 18, 38}, {0, 28, 27},  {47, 8, 93},  {48, 3, 7},   {21, 30, 17},
    {13, 34, 9},  {56, 15, 51}, {20, 9, 19},  {56, 38, 3},  {44, 8, 44},  {29, 29, 2},
    {15, 5, 93},  {3, 3, 87},   {34, 23, 48}, {0, 18, 18},  {0, 36, 98},  {41, 29, 98},
    {49, 37, 72}, {42, 18, 92}, {38, 19, 90}, {17, 38, 91}, {15, 8, 56},  {51, 2, 34},
    {32, 15, 28}, {26, 2, 86},  {35, 33, 69}, {42, 4, 16},  {41, 38, 22}, {51, 21, 99},
    {17, 36, 92}, {29, 35, 12}, {20, 30, 3},  {49, 21, 88}, {21, 29, 55}, {43, 2, 85},
    {2, 5, 88},   {46, 17, 57}, {52, 12, 69}, {54, 1, 89},
};

class RoundScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        randomGenerator.seed = 1;
        gameFlow.state = STATE_GET_READY;
        gameFlow.phaseCounter = 0;
        roundStats.Reset();
        objectPool.ClearPool();
        dropPool = DropPool();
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
    const Launch* expected = kExpectedLaunches;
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
        // The launch ranges: 60 to 119 degrees, speed 60 to 99, x 271 to 370.
        EXPECT_GE(o.x, 271.0);
        EXPECT_LE(o.x, 370.0);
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

TEST_F(RoundScheduleTest, DropsStartOutsideARoundButNotDuringTheIntro) {
    gameFlow.state = STATE_INTRO;
    RunOncePerSecond();
    EXPECT_EQ(dropPool.FallingCount(), 0);
    EXPECT_EQ(randomGenerator.seed, 1u);  // nothing drawn

    gameFlow.state = STATE_MENU;
    RunOncePerSecond();
    EXPECT_EQ(dropPool.FallingCount(), 1);
    // x then y: the first two numbers of the sequence.
    EXPECT_EQ(dropPool.drops[0].x, 41.0);
    EXPECT_EQ(dropPool.drops[0].y, -167.0);

    gameFlow.state = STATE_HELP;  // five a second over the help page
    RunOncePerSecond();
    EXPECT_EQ(dropPool.FallingCount(), 6);

    gameFlow.state = STATE_GET_READY;
    RunOncePerSecond();
    EXPECT_EQ(dropPool.FallingCount(), 6);
}

}  // namespace
