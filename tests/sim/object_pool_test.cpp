#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include <gtest/gtest.h>

#include "sim/animation.h"
#include "sim/object_pool.h"
#include "sim/random.h"
#include "sim/trig.h"

namespace {

class PoolTest : public ::testing::Test {
protected:
    ObjectPool pool;  // a pool of its own; the program's one is untouched

    void FillAll() {
        for (int i = 0; i < OBJECT_POOL_SIZE; ++i)
            ASSERT_EQ(pool.SpawnObject(100, 100, 0, 0, KIND_BLOOD, BLOOD_DOT, 0), i);
    }
};

TEST_F(PoolTest, ConstructionClearsAndParksEverySlot) {
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
        EXPECT_EQ(pool.slots[i].active, 0);
        EXPECT_EQ(pool.slots[i].anim, ANIM_NONE);
        EXPECT_EQ(pool.slots[i].x, (20 * i) % 640 + 10);
        EXPECT_EQ(pool.slots[i].y, 2 * i + 10);
    }
}

TEST_F(PoolTest, FullPoolRefusesAndChangesNothing) {
    FillAll();
    GameObject before[OBJECT_POOL_SIZE];
    std::copy(std::begin(pool.slots), std::end(pool.slots), before);
    EXPECT_EQ(pool.SpawnObject(1, 2, 3, 4, KIND_FIGURE, 0, 0), -1);
    EXPECT_EQ(std::memcmp(before, pool.slots, sizeof(before)), 0);
}

TEST_F(PoolTest, SpawnTakesTheLowestFreeSlot) {
    FillAll();
    pool.FreeSlot(7);
    pool.FreeSlot(3);
    EXPECT_EQ(pool.SpawnObject(0, 0, 0, 0, KIND_FIGURE, 0, 0), 3);
    EXPECT_EQ(pool.SpawnObject(0, 0, 0, 0, KIND_FIGURE, 0, 0), 7);
    EXPECT_EQ(pool.SpawnObject(0, 0, 0, 0, KIND_FIGURE, 0, 0), -1);
}

// The lowest free slot by a plain search from slot 0.
int32_t LowestFreeByScan(const ObjectPool& p) {
    for (int32_t i = 0; i < OBJECT_POOL_SIZE; ++i)
        if (p.slots[i].active == 0) return i;
    return -1;
}

// A crowded round: bodies and parts that bleed into a nearly full pool,
// blood that expires and things that fall out, a few new figures every
// step. After every step the count matches the slots, the hint has no free
// slot below it, and a spawn takes the slot a search from 0 would.
TEST_F(PoolTest, FreeCountAndHintFollowACrowdedRound) {
    randomGenerator.seed = 1;
    const int32_t kinds[][2] = {{KIND_HEADLESS, 0},         {KIND_LEGLESS, 0},
                                {KIND_BODY_PART, PART_ARM}, {KIND_BLOOD, BLOOD_LARGE},
                                {KIND_BLOOD, BLOOD_DOT},    {KIND_FIGURE, 0}};
    for (int i = 0; i < 480; ++i) {
        const int32_t* k = kinds[i % 6];
        pool.SpawnObject(20 + (i * 37) % 600, 100 + (i * 53) % 390, 20 + i % 50, (i * 13) % 360,
                         k[0], k[1], k[0] == KIND_BLOOD ? 1 + i % 40 : 0);
    }
    int sawFull = 0;
    int sawFreeing = 0;
    for (int step = 0; step < 400; ++step) {
        const int32_t before = pool.freeSlots;
        pool.UpdateObjects();
        sawFreeing += pool.freeSlots > before ? 1 : 0;
        ASSERT_EQ(pool.freeSlots, OBJECT_POOL_SIZE - pool.ActiveCount()) << "step " << step;
        for (int32_t i = 0; i < pool.lowestFreeHint && i < OBJECT_POOL_SIZE; ++i)
            ASSERT_EQ(pool.slots[i].active, 1) << "slot " << i << " below the hint, step " << step;
        sawFull += pool.freeSlots == 0 ? 1 : 0;
        for (int n = 0; n < 3; ++n) {
            const int32_t expected = LowestFreeByScan(pool);
            ASSERT_EQ(pool.SpawnObject(300, 480, 70, 60 + 20 * n, KIND_FIGURE, 0, 0), expected)
                << "step " << step;
        }
    }
    EXPECT_GT(sawFull, 0);     // the pool filled up on the way
    EXPECT_GT(sawFreeing, 0);  // and slots came free again
}

// An object whose lifetime ends in the step it falls out is freed once.
TEST_F(PoolTest, ExpiringAndFallingOutInOneStepFreesTheSlotOnce) {
    const int32_t slot = pool.SpawnObject(100, 499.99, 10, 270, KIND_BLOOD, BLOOD_DOT, 1);
    ASSERT_EQ(slot, 0);
    pool.UpdateObjects();
    EXPECT_EQ(pool.slots[0].active, 0);
    EXPECT_EQ(pool.freeSlots, OBJECT_POOL_SIZE);
    pool.FreeSlot(0);  // freeing a free slot changes nothing
    EXPECT_EQ(pool.freeSlots, OBJECT_POOL_SIZE);
    EXPECT_EQ(pool.SpawnObject(0, 0, 0, 0, KIND_FIGURE, 0, 0), 0);
}

TEST_F(PoolTest, LaunchAnglesUseTheShortenedDegreeFactor) {
    const int up = pool.SpawnObject(10, 20, 50, 90, KIND_FIGURE, 0, 0);
    const GameObject& o = pool.slots[up];
    EXPECT_EQ(o.angle, 90.0 / 57.29578);
    EXPECT_EQ(o.vy, TRIG_TABLE[90].sine * 50.0);
    EXPECT_EQ(o.vx, TRIG_TABLE[90].cosine * 50.0);
    EXPECT_GT(o.vx, 6.0e-7);  // not exactly straight up
    EXPECT_LT(o.vx, 7.0e-7);
    EXPECT_EQ(o.elapsed, 0.0);

    const GameObject& down = pool.slots[pool.SpawnObject(10, 20, 50, 270, KIND_FIGURE, 0, 0)];
    EXPECT_LT(down.vy, -49.99);
}

TEST_F(PoolTest, AnimationFollowsKindAndSubtype) {
    struct Case {
        int32_t kind, subtype, anim;
    } cases[] = {
        {KIND_FIGURE, 7, ANIM_FIGURE},
        {KIND_HEADLESS, 0, ANIM_HEADLESS},
        {KIND_LEGLESS, 0, ANIM_LEGLESS},
        {KIND_BODY_PART, PART_HEAD, ANIM_HEAD},
        {KIND_BODY_PART, PART_ARM, ANIM_ARM},
        {KIND_BODY_PART, PART_LEG, ANIM_LEG},
        {KIND_BODY_PART, PART_TORSO, ANIM_TORSO},
        {KIND_BODY_PART, 5, ANIM_NONE},
        {KIND_BLOOD, BLOOD_DOT, ANIM_NONE},
        {KIND_BLOOD, 9, ANIM_NONE},
        {KIND_BLOOD, BLOOD_SMALL, ANIM_BLOOD_SMALL},
        {KIND_BLOOD, BLOOD_MEDIUM, ANIM_BLOOD_MEDIUM},
        {KIND_BLOOD, BLOOD_LARGE, ANIM_BLOOD_LARGE},
    };
    for (const Case& c : cases) {
        const int slot = pool.SpawnObject(0, 0, 0, 0, c.kind, c.subtype, 0);
        EXPECT_EQ(pool.slots[slot].anim, c.anim) << "kind " << c.kind << " subtype " << c.subtype;
        EXPECT_EQ(pool.slots[slot].frame, 0);
    }
}

TEST_F(PoolTest, ReusedSlotKeepsItsAnimationTick) {
    const int slot = pool.SpawnObject(0, 0, 0, 0, KIND_FIGURE, 0, 0);
    pool.slots[slot].animTick = 2;
    pool.slots[slot].frame = 3;
    pool.slots[slot].kind = KIND_HEADLESS;
    pool.AssignAnimation(slot);
    EXPECT_EQ(pool.slots[slot].anim, ANIM_HEADLESS);
    EXPECT_EQ(pool.slots[slot].frame, 0);
    EXPECT_EQ(pool.slots[slot].animTick, 2);

    pool.ClearPool();
    EXPECT_EQ(pool.slots[slot].animTick, 2);
    EXPECT_EQ(pool.SpawnObject(0, 0, 0, 0, KIND_FIGURE, 0, 0), slot);
    EXPECT_EQ(pool.slots[slot].animTick, 2);
}

}  // namespace
