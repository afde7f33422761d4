/*
 * Checks the pool of falling drops: where a new drop starts, how gravity moves it and when it
 * frees its place. Start positions come from the shared random generator, so the fixture reseeds
 * it before each test to make the drawn numbers predictable.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "sim/drops.h"
#include "sim/object_pool.h"
#include "sim/random.h"

namespace {

class DropsTest : public ::testing::Test {
protected:
    DropPool pool;
    void SetUp() override { randomGenerator.seed = 1; }
};

TEST_F(DropsTest, SpawnDrawsXThenYAndStartsOneDrop) {
    pool.SpawnDrop();
    EXPECT_EQ(pool.FallingCount(), 1);
    // Seed 1 draws 41, then 18467, giving x = 41 and y = -167; drawn in the other order they would
    // give 547 and -41.
    EXPECT_EQ(pool.drops[0].x, 41 % 640);
    EXPECT_EQ(pool.drops[0].y, -(18467 % 300));
    EXPECT_EQ(pool.drops[0].elapsed, 0.0);
}

TEST_F(DropsTest, NothingStartsWhenAllFall) {
    for (int i = 0; i < DROP_COUNT; ++i) pool.SpawnDrop();
    EXPECT_EQ(pool.FallingCount(), DROP_COUNT);
    const DropPool before = pool;
    // A refused spawn must not draw either, or later random numbers would shift.
    const uint32_t seed = randomGenerator.seed;
    pool.SpawnDrop();
    EXPECT_EQ(std::memcmp(&before, &pool, sizeof(pool)), 0);
    EXPECT_EQ(randomGenerator.seed, seed);
}

TEST_F(DropsTest, FallsWithGravityAndLeavesPastTheFloor) {
    pool.drops[0] = FallingDrop{10, 0, 0, 1};
    int steps = 0;
    while (pool.drops[0].active == 1) {
        pool.UpdateDrops();
        ++steps;
        if (pool.drops[0].active == 1) {
            const double n = steps;
            // Speed grows before the drop moves, so step n adds 0.3924 * n and the sum is
            // triangular. At n = 48 y is about 461.5, at n = 49 about 480.7, past the floor.
            EXPECT_NEAR(pool.drops[0].y, 9.81 * 0.04 * n * (n + 1) / 2, 1e-9);
        }
    }
    EXPECT_EQ(steps, 49);

    // -299 is the highest start a remainder of 300 allows, so 63 steps is the longest fall.
    pool.drops[1] = FallingDrop{10, -299, 0, 1};
    steps = 0;
    while (pool.drops[1].active == 1) {
        pool.UpdateDrops();
        ++steps;
    }
    EXPECT_EQ(steps, 63);
}

TEST_F(DropsTest, ExactlyOnTheFloorStaysFalling) {
    // One step from rest moves (GRAVITY * 0.2) * 0.2.
    const double fall = (GRAVITY * DROP_TIME_STEP) * DROP_TIME_STEP;
    const double start = 480.0 - fall;
    // Guards the setup: if rounding missed 480.0, the edge would not be tested.
    ASSERT_EQ(fall + start, 480.0);
    pool.drops[0] = FallingDrop{10, start, 0, 1};
    pool.UpdateDrops();
    EXPECT_EQ(pool.drops[0].y, 480.0);
    EXPECT_EQ(pool.drops[0].active, 1);
    pool.UpdateDrops();
    EXPECT_EQ(pool.drops[0].active, 0);
}

}  // namespace
