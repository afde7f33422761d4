/*
 * Checks one pass of ObjectPool::UpdateObjects at a time: gravity, wall bounces, removal below the
 * screen, animation frames and the blood particles that objects shed. Objects are placed by hand,
 * stepped, and then read straight from the slots. Slot order matters, because a particle spawned
 * during a pass is stepped in that same pass only if its slot is still ahead. Random draws count
 * as behaviour too, so several tests compare the generator's seed.
 */
#include <gtest/gtest.h>

#include "sim/animation.h"
#include "sim/object_pool.h"
#include "sim/random.h"

namespace {

class MotionTest : public ::testing::Test {
protected:
    ObjectPool pool;
    // The generator is global, so without this the numbers drawn would depend on which tests ran
    // before.
    void SetUp() override { randomGenerator.seed = 1; }

    // An object placed by hand at rest.
    int Place(int32_t kind, int32_t subtype, double x, double y, int32_t lifetime = 0) {
        // The two zeros are speed and angle. A figure with lifetime 0 does not expire but stays
        // until it falls out.
        const int slot = pool.SpawnObject(x, y, 0, 0, kind, subtype, lifetime);
        // A non-fatal check, since gtest's ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_GE(slot, 0);
        return slot;
    }
    int32_t Active() const { return pool.ActiveCount(); }
};

TEST_F(MotionTest, ExpiringObjectStillMovesAndItsParticleTakesItsSlot) {
    const int head = Place(KIND_BODY_PART, PART_HEAD, 200, 100, 1);
    ASSERT_EQ(head, 0);
    pool.UpdateObjects();
    // The head left its slot in this step, and its trail dot went there,
    // at the head's moved position; the dot gets its first step next time.
    const GameObject& dot = pool.slots[0];
    EXPECT_EQ(dot.active, 1);
    EXPECT_EQ(dot.kind, KIND_BLOOD);
    EXPECT_EQ(dot.anim, ANIM_NONE);
    EXPECT_EQ(dot.y, 100.0 + (GRAVITY * TIME_STEP) * TIME_STEP);
    EXPECT_EQ(dot.elapsed, 0.0);
    // The lifetime is the first number drawn after seeding, 41, which gives 11.
    EXPECT_EQ(dot.lifetime, 41 % 30);
    EXPECT_EQ(Active(), 1);
}

TEST_F(MotionTest, RemovalLineIsStrictlyBelow500) {
    // With vy = GRAVITY * TIME_STEP the first step leaves y exactly where it is.
    for (double y : {500.0, 500.0001}) {
        pool.ClearPool();
        const int slot = Place(KIND_FIGURE, 0, 300, y);
        // vy points upwards while y grows downwards, so this speed is cancelled by the first
        // step's gravity.
        pool.slots[slot].vy = GRAVITY * TIME_STEP;
        pool.slots[slot].vx = 0;
        pool.UpdateObjects();
        // Holds for the removed figure as well: a freed slot keeps its last position.
        EXPECT_EQ(pool.slots[slot].y, y);
        EXPECT_EQ(pool.slots[slot].active, y == 500.0 ? 1 : 0) << y;
    }
}

// An object moving outwards near a side wall has its speed reversed and halved: -10 at x = 3
// becomes 5. One already moving inwards is left alone, or it would be turned back towards the
// wall.
TEST_F(MotionTest, WallsBounceOnlyObjectsMovingOutwards) {
    struct Case {
        double x, vx, vxAfter;
    } cases[] = {{3, 10, 10}, {3, -10, 5}, {636, 8, -4}, {636, -8, -8}, {320, -10, -10}};
    for (const Case& c : cases) {
        pool.ClearPool();
        const int slot = Place(KIND_FIGURE, 0, c.x, 200);
        pool.slots[slot].vx = c.vx;
        pool.UpdateObjects();
        EXPECT_EQ(pool.slots[slot].vx, c.vxAfter) << "x " << c.x << " vx " << c.vx;
        // The step itself still uses the speed from before the bounce: 3 - 10 * 0.09 = 2.1.
        EXPECT_EQ(pool.slots[slot].x, c.vx * TIME_STEP + c.x);
    }
}

TEST_F(MotionTest, ParticleAtRestFallsFasterEachStep) {
    const int slot = Place(KIND_BLOOD, BLOOD_DOT, 100, 50);
    double previous = 50;
    for (int n = 1; n <= 3; ++n) {
        pool.UpdateObjects();
        const double fall = pool.slots[slot].y - previous;
        // One step adds 0.0795 to the fall of the step before: about 0.079, 0.159, then 0.238.
        EXPECT_NEAR(fall, 9.81 * 0.09 * 0.09 * n, 1e-12) << "step " << n;
        previous = pool.slots[slot].y;
    }
    EXPECT_EQ(Active(), 1);  // dots shed nothing
}

// The seed after `draws` more random numbers.
uint32_t SeedAfter(uint32_t seed, int draws) {
    // The real seed is put back afterwards, so that working out the expected value does not
    // disturb the sequence under test.
    const uint32_t saved = randomGenerator.seed;
    randomGenerator.seed = seed;
    for (int i = 0; i < draws; ++i) RandomBelow(2);
    const uint32_t after = randomGenerator.seed;
    randomGenerator.seed = saved;
    return after;
}

TEST_F(MotionTest, HeadlessBodySpurtsOneParticlePerStepAndFiguresNone) {
    const int figure = Place(KIND_FIGURE, 0, 100, 300);
    uint32_t seed = randomGenerator.seed;
    pool.UpdateObjects();
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(randomGenerator.seed, seed);

    // The kind is changed in place, so the animation has to be assigned again for the new kind.
    pool.slots[figure].kind = KIND_HEADLESS;
    pool.AssignAnimation(figure);
    for (int step = 1; step <= 4; ++step) {
        seed = randomGenerator.seed;
        const int32_t before = Active();
        pool.UpdateObjects();
        // One fountain particle: lifetime, angle and speed drawn; the dot
        // itself sheds nothing.
        EXPECT_EQ(randomGenerator.seed, SeedAfter(seed, 3)) << "step " << step;
        // Not an exact count, because a dot with a short drawn lifetime may expire in the same
        // step.
        EXPECT_LE(Active(), before + 1);
    }
    int fountain = 0;
    for (const GameObject& o : pool.slots) {
        // Freed slots keep old data, so the kind means nothing unless the slot is active.
        if (o.active != 1 || o.kind != KIND_BLOOD) continue;
        ++fountain;
        EXPECT_EQ(o.subtype, BLOOD_DOT);
    }
    EXPECT_GE(fountain, 1);
}

// Unlike a full DropPool, a full ObjectPool still advances the random sequence when a spawn finds
// no slot.
TEST_F(MotionTest, FullPoolMovesAndAnimatesButCreatesNothing) {
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) Place(KIND_BODY_PART, PART_ARM, 100 + i % 300, 200);
    const uint32_t seedBefore = randomGenerator.seed;
    pool.UpdateObjects();
    EXPECT_EQ(Active(), OBJECT_POOL_SIZE);
    for (const GameObject& o : pool.slots) {
        EXPECT_EQ(o.kind, KIND_BODY_PART);
        EXPECT_GT(o.y, 200.0);
        EXPECT_EQ(o.elapsed, TIME_STEP);
    }
    // The trail still draws its lifetime before the spawn fails.
    EXPECT_NE(randomGenerator.seed, seedBefore);
}

// The pass runs from low slots to high ones, so the dot in slot 1 is reached after the leg in slot
// 0 has spawned it.
TEST_F(MotionTest, ParticleInALaterSlotMovesInTheSamePass) {
    Place(KIND_BODY_PART, PART_LEG, 100, 200);  // slot 0; its dot goes to slot 1
    pool.UpdateObjects();
    EXPECT_EQ(pool.slots[1].kind, KIND_BLOOD);
    EXPECT_EQ(pool.slots[1].elapsed, TIME_STEP);

    // A dot that lands in an earlier slot waits for the next pass.
    pool.ClearPool();
    for (int i = 0; i < 6; ++i) Place(KIND_BLOOD, BLOOD_DOT, 50, 50);
    // Slot 2 is now the lowest free one and the pass has gone by it when slot 5 sheds its dot.
    pool.FreeSlot(2);
    pool.slots[5].kind = KIND_BODY_PART;
    pool.slots[5].subtype = PART_LEG;
    pool.AssignAnimation(5);
    pool.UpdateObjects();
    EXPECT_EQ(pool.slots[2].active, 1);
    EXPECT_EQ(pool.slots[2].elapsed, 0.0);
    EXPECT_EQ(pool.slots[2].x, pool.slots[5].x);
}

TEST_F(MotionTest, AnimationsAdvanceByTheirTicksPerFrame) {
    const int arm = Place(KIND_BODY_PART, PART_ARM, 300, 100);  // 4 frames, 2 ticks each
    // The tick is set to a known 0, since the expected frames depend on where the count begins.
    pool.slots[arm].animTick = 0;
    int frames[9];
    for (int& f : frames) {
        pool.UpdateObjects();
        f = pool.slots[arm].frame;
    }
    // The frame changes on steps 2, 4, 6 and 8, and the last change wraps from 3 back to 0.
    const int expected[9] = {0, 1, 1, 2, 2, 3, 3, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(frames[i], expected[i]) << "step " << i + 1;
}

TEST_F(MotionTest, LaunchedFiguresFlyTheirArcAndLeaveBelowTheScreen) {
    struct Launch {
        double speed, angle;
    } launches[] = {{99, 90}, {60, 60}, {60, 119}, {80, 75}};
    for (const Launch& l : launches) {
        pool.ClearPool();
        const int slot = pool.SpawnObject(320, 490.0, l.speed, l.angle, KIND_FIGURE, 0, 0);
        // Read before the first step, because gravity alters the stored vy while the closed form
        // below needs the launch value.
        const double vy = pool.slots[slot].vy;
        int steps = 0;
        double top = 490;
        // The cap ends the loop for a figure that never leaves; the upper bound on steps then
        // fails the test.
        while (pool.slots[slot].active == 1 && steps < 1000) {
            pool.UpdateObjects();
            ++steps;
            const double n = steps;
            const double closedForm =
                490.0 - n * vy * TIME_STEP + GRAVITY * TIME_STEP * TIME_STEP * n * (n + 1) / 2;
            ASSERT_NEAR(pool.slots[slot].y, closedForm, 1e-9) << "step " << steps;
            if (pool.slots[slot].y < top) top = pool.slots[slot].y;
        }
        // The bounds are the shortest and longest flights here: 119 steps for 60 at 60 degrees and
        // 225 for 99 straight up.
        EXPECT_GE(steps, 119) << l.speed << " at " << l.angle;
        EXPECT_LE(steps, 225) << l.speed << " at " << l.angle;
        EXPECT_GT(pool.slots[slot].y, 500.0);
        if (l.speed == 99 && l.angle == 90) {
            // The strongest launch peaks after about 112 steps, having risen some 495 from y =
            // 490, just above the top edge.
            EXPECT_NEAR(top, -5, 1.0);
        }
        if (l.speed == 60 && l.angle == 60) {
            EXPECT_NEAR(top, 355, 1.0);
        }
    }
}

}  // namespace
