#include <gtest/gtest.h>

#include "sim/random.h"

// The generator's first numbers from seed 1 are fixed: every program start
// draws this sequence, and the intro's craters and the launches depend on it.
TEST(RandomBelow, DrawsTheFixedSequenceFromSeedOne) {
    randomGenerator.seed = 1;
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int32_t value : expected) EXPECT_EQ(RandomBelow(32768), value);
}

TEST(RandomBelow, TakesTheModuloOfTheNextNumber) {
    randomGenerator.seed = 1;
    EXPECT_EQ(RandomBelow(60), 41 % 60);
    EXPECT_EQ(RandomBelow(40), 18467 % 40);
    EXPECT_EQ(RandomBelow(100), 6334 % 100);
    EXPECT_EQ(RandomBelow(1), 0);
}

// Four at once are the next four of the sequence, from any seed, and leave
// the generator where four single draws leave it.
TEST(NextFourRandom, EqualsFourSingleDrawsFromAnySeed) {
    for (uint32_t start : {1u, 0u, 0xFFFFFFFFu, 0x80000000u, 123456789u, 4000000000u}) {
        randomGenerator.seed = start;
        int32_t single[4];
        for (int32_t& value : single) value = RandomBelow(32768);
        const uint32_t afterSingles = randomGenerator.seed;

        randomGenerator.seed = start;
        const RandomFour four = NextFourRandom();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(four.next[i], single[i]) << "seed " << start << " draw " << i;
        EXPECT_EQ(randomGenerator.seed, afterSingles) << "seed " << start;
    }
}
