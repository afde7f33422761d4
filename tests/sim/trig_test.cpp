#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "sim/object_pool.h"
#include "sim/trig.h"

namespace {

uint64_t Bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// sin and cos as the C library computes them; volatile keeps the compiler
// from folding them with its own arithmetic.
TrigEntry LibraryTrig(int32_t degrees) {
    volatile double radians = degrees / DEGREES_PER_RADIAN;
    return TrigEntry{std::sin(radians), std::cos(radians)};
}

#if defined(__GLIBC__)
// The table was made with the GNU C library: it must give the same bits at
// every whole degree, or it was edited or made with other arithmetic.
TEST(TrigTable, AgreesBitForBitWithTheGnuCLibrary) {
    for (int32_t d = 0; d < TRIG_TABLE_SIZE; ++d) {
        const TrigEntry lib = LibraryTrig(d);
        EXPECT_EQ(Bits(TRIG_TABLE[d].sine), Bits(lib.sine)) << "sin at " << d;
        EXPECT_EQ(Bits(TRIG_TABLE[d].cosine), Bits(lib.cosine)) << "cos at " << d;
    }
}
#else
// Distance in units in the last place between two finite doubles of the
// same sign.
uint64_t UlpDistance(double a, double b) {
    const uint64_t x = Bits(a), y = Bits(b);
    return x > y ? x - y : y - x;
}

// Other C libraries round the last bit their own way at some angles (which
// is why the game reads the table), but never by more than one unit.
TEST(TrigTable, WithinOneUnitOfThisCLibrary) {
    for (int32_t d = 0; d < TRIG_TABLE_SIZE; ++d) {
        const TrigEntry lib = LibraryTrig(d);
        if (d != 0 && d != 180) {  // sin crosses zero there
            EXPECT_LE(UlpDistance(TRIG_TABLE[d].sine, lib.sine), 1u) << "sin at " << d;
        }
        if (d != 90 && d != 270) {
            EXPECT_LE(UlpDistance(TRIG_TABLE[d].cosine, lib.cosine), 1u) << "cos at " << d;
        }
    }
}
#endif

TEST(TrigTable, QuarterTurnsHaveTheirSignsAndSizes) {
    EXPECT_EQ(TRIG_TABLE[0].sine, 0.0);
    EXPECT_EQ(TRIG_TABLE[0].cosine, 1.0);
    // DEGREES_PER_RADIAN is a little more than 180 / pi, so 90 degrees is a
    // little less than a quarter turn: a figure launched there drifts right.
    EXPECT_GT(TRIG_TABLE[90].cosine, 0.0);
    EXPECT_LT(TRIG_TABLE[90].cosine, 1e-7);
    EXPECT_LT(TRIG_TABLE[180].cosine, -0.9999999);
    EXPECT_GT(TRIG_TABLE[180].sine, 0.0);
    EXPECT_LT(TRIG_TABLE[270].sine, -0.9999999);
    for (int32_t d = 0; d < TRIG_TABLE_SIZE; ++d) {
        const double sum =
            TRIG_TABLE[d].sine * TRIG_TABLE[d].sine + TRIG_TABLE[d].cosine * TRIG_TABLE[d].cosine;
        EXPECT_NEAR(sum, 1.0, 1e-15) << d;
    }
}

TEST(TrigTable, AnglesOutsideOneTurnReadARowOfTheTable) {
    struct Case {
        int32_t degrees, row;
    } cases[] = {{0, 0}, {359, 359}, {360, 0}, {725, 5}, {-1, 359}, {-360, 0}, {-361, 359}};
    for (const Case& c : cases)
        EXPECT_EQ(&TrigOfDegrees(c.degrees), &TRIG_TABLE[c.row]) << c.degrees;
}

}  // namespace
