// Shot resolution: the hit window, the zones, the latch that lets a shot hit
// only one piece of debris, and what every hit sets free.

#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "sim/object_pool.h"
#include "sim/random.h"
#include "sim/shot.h"

namespace {

// What the shots of one test added up to.
struct Totals {
    int32_t score = 0;
    int32_t hits = 0;
    int32_t headHits = 0;
    int32_t bodyHits = 0;
    int32_t legHits = 0;
};

class ShotTest : public ::testing::Test {
protected:
    void SetUp() override { randomGenerator.seed = 1; }

    int32_t Place(double x, double y, int32_t kind, int32_t subtype = 0) {
        return pool.SpawnObject(x, y, 0.0, 90.0, kind, subtype, 0);
    }
    const GameObject& Slot(int32_t i) const { return pool.slots[i]; }
    ShotOutcome Shoot(double x, double y) {
        const ShotOutcome o = ResolveShot(pool, x, y);
        total.score += o.points;
        total.hits += o.hits;
        total.headHits += o.headHits;
        total.bodyHits += o.bodyHits;
        total.legHits += o.legHits;
        return o;
    }

    ObjectPool pool;
    Totals total;
};

struct ZoneCase {
    const char* name;
    double figureY;
    double shotX, shotY;
    int32_t score, headHits, bodyHits;
    int32_t kindAfter;  // -1: the figure is gone
};

class ShotZoneTest : public ShotTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ShotZoneTest, FigureAt100ScoresByZone) {
    const ZoneCase c = GetParam();
    // The figure in slot 10 with the slots below it free: a body hit's parts
    // land below it, out of the loop's way, so only the zone scores.
    for (int i = 0; i < 10; ++i) Place(500.0, 100.0, KIND_FIGURE);
    ASSERT_EQ(Place(100.0, c.figureY, KIND_FIGURE), 10);
    for (int i = 0; i < 10; ++i) pool.FreeSlot(i);

    const ShotOutcome o = Shoot(c.shotX, c.shotY);

    // The hole sits at the shot's whole pixels, hit or not.
    EXPECT_EQ(o.holeX, static_cast<int32_t>(c.shotX));
    EXPECT_EQ(o.holeY, static_cast<int32_t>(c.shotY));
    EXPECT_EQ(total.score, c.score);
    EXPECT_EQ(total.hits, c.score > 0 ? 1 : 0);
    EXPECT_EQ(total.headHits, c.headHits);
    EXPECT_EQ(total.bodyHits, c.bodyHits);
    EXPECT_EQ(total.legHits, c.kindAfter == KIND_LEGLESS ? 1 : 0);
    if (c.kindAfter < 0) {
        EXPECT_EQ(Slot(10).active, 0);
    } else {
        EXPECT_EQ(Slot(10).active, 1);
        EXPECT_EQ(Slot(10).kind, c.kindAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, ShotZoneTest,
    ::testing::Values(
        // y = 300.0: window 92..108 by 284..302.
        ZoneCase{"HeadAtDyMinus11", 300.0, 100, 289, 60, 1, 0, KIND_HEADLESS},  // dy -11
        ZoneCase{"BodyAtDyMinus10", 300.0, 100, 290, 50, 0, 1, -1},             // dy -10
        ZoneCase{"BodyAtDyMinus4", 300.0, 100, 296, 50, 0, 1, -1},              // dy -4
        ZoneCase{"LegsAtDyMinus3", 300.0, 100, 297, 20, 0, 0, KIND_LEGLESS},    // dy -3
        ZoneCase{"HeadAtTopLeftCorner", 300.0, 92, 284, 60, 1, 0,
                 KIND_HEADLESS},  // top left corner
        ZoneCase{"LegsAtBottomRightCorner", 300.0, 108, 302, 20, 0, 0,
                 KIND_LEGLESS},  // bottom right corner
        ZoneCase{"MissRightOfTheWindow", 300.0, 109, 295, 0, 0, 0, KIND_FIGURE},
        ZoneCase{"MissLeftOfTheWindow", 300.0, 91, 295, 0, 0, 0, KIND_FIGURE},
        ZoneCase{"MissBelowTheWindow", 300.0, 100, 303, 0, 0, 0, KIND_FIGURE},
        ZoneCase{"MissAboveTheWindow", 300.0, 100, 283, 0, 0, 0, KIND_FIGURE},
        // y = 300.7: the same window (truncated), but the zone by exact dy.
        ZoneCase{"FractionalFigureHeadAtDyMinus10_7", 300.7, 100, 290, 60, 1, 0,
                 KIND_HEADLESS},                                                      // dy -10.7
        ZoneCase{"FractionalFigureBodyAtDyMinus4_7", 300.7, 100, 296, 50, 0, 1, -1},  // dy -4.7
        ZoneCase{"FractionalFigureLegsAtDyMinus3_7", 300.7, 100, 297, 20, 0, 0,
                 KIND_LEGLESS},  // dy -3.7
        ZoneCase{"FractionalFigureLegsAtTheBottomRow", 300.7, 100, 302, 20, 0, 0, KIND_LEGLESS},
        ZoneCase{"FractionalFigureMissBelow", 300.7, 100, 303, 0, 0, 0, KIND_FIGURE},
        ZoneCase{"FractionalFigureMissAbove", 300.7, 100, 283, 0, 0, 0, KIND_FIGURE},
        // A fractional shot position is truncated for the window only.
        ZoneCase{"FractionalShotHeadTruncatedTo289", 300.0, 100, 289.9, 60, 1, 0, KIND_HEADLESS},
        ZoneCase{"FractionalShotLegsTruncatedTo302", 300.0, 100.0, 302.9, 20, 0, 0, KIND_LEGLESS}),
    [](const ::testing::TestParamInfo<ZoneCase>& c) { return std::string(c.param.name); });

TEST_F(ShotTest, MissChangesNothingButTheHole) {
    Place(300.0, 200.0, KIND_FIGURE);
    Place(100.0, 300.0, KIND_BLOOD, BLOOD_LARGE);  // blood is never hit
    Shoot(100.0, 295.0);
    EXPECT_EQ(total.score, 0);
    EXPECT_EQ(total.hits, 0);
    EXPECT_EQ(pool.ActiveCount(), 2);
    EXPECT_EQ(randomGenerator.seed, 1u);
}

TEST_F(ShotTest, OverlappingFiguresAreBothHit) {
    Place(100.0, 300.0, KIND_FIGURE);  // head zone: dy -11
    Place(101.0, 292.5, KIND_FIGURE);  // leg zone: dy -3.5
    Shoot(100.0, 289.0);
    EXPECT_EQ(total.score, 80);
    EXPECT_EQ(total.hits, 2);
    EXPECT_EQ(total.headHits, 1);
    EXPECT_EQ(total.bodyHits, 0);
    EXPECT_EQ(Slot(0).kind, KIND_HEADLESS);
    EXPECT_EQ(Slot(1).kind, KIND_LEGLESS);
    // Set A (16) for the head, set B (6) for the legs.
    EXPECT_EQ(pool.ActiveCount(), 2 + 16 + 6);
}

struct DebrisCase {
    const char* name;
    int32_t firstKind, firstSubtype;
    int32_t secondKind, secondSubtype;
    int32_t score;
    int32_t spawned;  // objects the hit on the first one set free
};

class DebrisTest : public ShotTest, public ::testing::WithParamInterface<DebrisCase> {};

TEST_P(DebrisTest, OnlyTheLowerSlotIsHit) {
    const DebrisCase c = GetParam();
    Place(100.0, 300.0, c.firstKind, c.firstSubtype);
    Place(101.0, 300.0, c.secondKind, c.secondSubtype);

    Shoot(100.0, 295.0);

    EXPECT_EQ(total.score, c.score);
    EXPECT_EQ(total.hits, 0);
    EXPECT_EQ(total.headHits + total.bodyHits, 0);
    EXPECT_EQ(Slot(0).active, 0);
    EXPECT_EQ(Slot(1).active, 1);
    EXPECT_EQ(Slot(1).kind, c.secondKind);
    EXPECT_EQ(pool.ActiveCount(), 1 + c.spawned);
}

INSTANTIATE_TEST_SUITE_P(
    Debris, DebrisTest,
    ::testing::Values(
        // headless: arm, arm, leg, leg, torso, set B, set C
        DebrisCase{"HeadlessBeforeHead", KIND_HEADLESS, 0, KIND_BODY_PART, PART_HEAD, 10, 5 + 12},
        // head part: set A
        DebrisCase{"HeadBeforeHeadless", KIND_BODY_PART, PART_HEAD, KIND_HEADLESS, 0, 20, 16},
        // arm: set B
        DebrisCase{"ArmBeforeLegless", KIND_BODY_PART, PART_ARM, KIND_LEGLESS, 0, 2, 6},
        // legless: head, arm, arm, torso and no blood
        DebrisCase{"LeglessBeforeTorso", KIND_LEGLESS, 0, KIND_BODY_PART, PART_TORSO, 10, 4}),
    [](const ::testing::TestParamInfo<DebrisCase>& p) { return p.param.name; });

TEST_F(ShotTest, LeglessBodyBreaksIntoHeadArmsAndTorso) {
    Place(100.0, 300.0, KIND_FIGURE);
    Shoot(100.0, 298.0);  // legs
    ASSERT_EQ(Slot(0).kind, KIND_LEGLESS);
    const int32_t before = pool.ActiveCount();
    Shoot(100.0, 298.0);
    EXPECT_EQ(total.score, 20 + 10);
    EXPECT_EQ(total.hits, 1);
    EXPECT_EQ(Slot(0).active, 0);
    // The four parts take the lowest free slots after the leg hit's blood.
    int32_t parts[4];
    int found = 0;
    for (int i = 0; i < OBJECT_POOL_SIZE && found < 4; ++i)
        if (Slot(i).active == 1 && Slot(i).kind == KIND_BODY_PART) parts[found++] = Slot(i).subtype;
    ASSERT_EQ(found, 4);
    EXPECT_EQ(parts[0], PART_HEAD);
    EXPECT_EQ(parts[1], PART_ARM);
    EXPECT_EQ(parts[2], PART_ARM);
    EXPECT_EQ(parts[3], PART_TORSO);
    EXPECT_EQ(pool.ActiveCount(), before - 1 + 4);
}

TEST_F(ShotTest, FigureHitReleasesTheLatchForLaterDebris) {
    Place(100.0, 300.0, KIND_BODY_PART, PART_HEAD);  // hit: 20, latch set
    Place(100.0, 300.0, KIND_FIGURE);                // head zone: 60, latch cleared
    Place(100.0, 300.0, KIND_BODY_PART, PART_ARM);   // hit again: 2
    Shoot(100.0, 289.0);
    EXPECT_EQ(total.score, 20 + 60 + 2);
    EXPECT_EQ(total.hits, 1);
    EXPECT_EQ(Slot(2).active, 0);
}

TEST_F(ShotTest, BodyHitAlsoHitsItsNewHeadInTheNextSlot) {
    for (int i = 0; i < 10; ++i) Place(500.0 + i, 100.0, KIND_FIGURE);  // outside the window
    ASSERT_EQ(Place(100.0, 300.0, KIND_FIGURE), 10);

    Shoot(100.0, 293.0);  // body zone: dy -7

    EXPECT_EQ(total.score, 50 + 20);
    EXPECT_EQ(total.hits, 1);
    EXPECT_EQ(total.bodyHits, 1);
    EXPECT_EQ(total.headHits, 0);
    // Head in 11 (hit and gone), arms 12, 13, legs 14, 15, torso 16, then
    // sets B and C in 17..28; set A of the head takes 10 first, then 29...
    EXPECT_EQ(Slot(11).active, 0);
    const int32_t partSubtypes[] = {PART_ARM, PART_ARM, PART_LEG, PART_LEG, PART_TORSO};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Slot(12 + i).kind, KIND_BODY_PART) << "slot " << 12 + i;
        EXPECT_EQ(Slot(12 + i).subtype, partSubtypes[i]) << "slot " << 12 + i;
    }
    for (int i = 17; i <= 28 + 15; ++i) EXPECT_EQ(Slot(i).kind, KIND_BLOOD) << "slot " << i;
    EXPECT_EQ(Slot(10).kind, KIND_BLOOD);
    EXPECT_EQ(pool.ActiveCount(), 10 + 5 + 12 + 16);

    // The draws in their order from seed 1: six parts of two draws (head
    // angle 40 + 41, speed 10 + 17; first arm 214 and 40), set B, set C,
    // then set A's first particle in slot 10. The values are pinned from
    // the fixed sequence.
    const int32_t headAngle = 81, headSpeed = 27, armAngle = 214, armSpeed = 40;
    const int32_t bLifetime = 1, bSubtype = 3;
    const int32_t cLifetime = 67, cSubtype = 3, cSpeed = 97;
    const int32_t aLifetime = 76, aSubtype = 10;
    EXPECT_DOUBLE_EQ(Slot(11).speed, headSpeed);
    EXPECT_DOUBLE_EQ(Slot(11).angle, headAngle / DEGREES_PER_RADIAN);
    EXPECT_DOUBLE_EQ(Slot(12).speed, armSpeed);
    EXPECT_DOUBLE_EQ(Slot(12).angle, armAngle / DEGREES_PER_RADIAN);
    EXPECT_EQ(Slot(17).lifetime, bLifetime);
    EXPECT_EQ(Slot(17).subtype, bSubtype);
    EXPECT_EQ(Slot(23).lifetime, cLifetime);
    EXPECT_EQ(Slot(23).subtype, cSubtype);
    EXPECT_DOUBLE_EQ(Slot(23).speed, cSpeed);
    EXPECT_EQ(Slot(10).lifetime, aLifetime);
    EXPECT_EQ(Slot(10).subtype, aSubtype);
}

TEST_F(ShotTest, LoneFigureInSlot0HitInTheBodyAlsoLosesItsHead) {
    Place(100.0, 300.0, KIND_FIGURE);
    Shoot(100.0, 296.0);
    EXPECT_EQ(total.score, 50 + 20);
    EXPECT_EQ(total.hits, 1);
    EXPECT_EQ(Slot(1).active, 0);  // the head part, hit at once
    EXPECT_EQ(Slot(0).kind, KIND_BLOOD);
}

TEST_F(ShotTest, BodyHitWithItsPartsInEarlierSlotsHitsNothingMore) {
    for (int i = 0; i < 10; ++i) Place(500.0 + i, 100.0, KIND_FIGURE);
    ASSERT_EQ(Place(100.0, 300.0, KIND_FIGURE), 10);
    for (int i = 0; i < 10; ++i) pool.FreeSlot(i);  // free below the figure

    Shoot(100.0, 293.0);

    EXPECT_EQ(total.score, 50);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Slot(i).kind, KIND_BODY_PART) << "slot " << i;
    EXPECT_EQ(pool.ActiveCount(), 6 + 12);
}

TEST_F(ShotTest, FullPoolStillScoresTheBodyHit) {
    ASSERT_EQ(Place(100.0, 300.0, KIND_FIGURE), 0);
    for (int i = 1; i < OBJECT_POOL_SIZE; ++i) Place(600.0, 50.0, KIND_FIGURE);
    ASSERT_EQ(pool.ActiveCount(), OBJECT_POOL_SIZE);

    Shoot(100.0, 293.0);

    EXPECT_EQ(total.score, 50);
    EXPECT_EQ(total.hits, 1);
    EXPECT_EQ(total.bodyHits, 1);
    EXPECT_EQ(Slot(0).active, 0);
    EXPECT_EQ(pool.ActiveCount(), OBJECT_POOL_SIZE - 1);
}

TEST_F(ShotTest, ShatterWithAnUnknownTypeChangesNothing) {
    Place(100.0, 300.0, KIND_FIGURE);
    ShatterObject(pool, 0, 4);
    EXPECT_EQ(Slot(0).kind, KIND_FIGURE);
    EXPECT_EQ(Slot(0).active, 1);
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_EQ(randomGenerator.seed, 1u);
}

}  // namespace
