#pragma once
// The program's one pseudo-random generator: a linear congruential rule in
// unsigned 32-bit arithmetic, started from seed 1 and never reseeded, so
// every program start draws the same sequence.

#include <cstdint>

struct RandomGenerator {
    uint32_t seed;
};

extern RandomGenerator randomGenerator;

// The next number of the sequence (0..32767), modulo n. n must be positive.
// Inline: a shot draws thousands of numbers, mostly with a constant n, and
// the division by a constant becomes a multiplication.
inline int32_t RandomBelow(int32_t n) {
    randomGenerator.seed = randomGenerator.seed * 214013u + 2531011u;
    const int32_t next = static_cast<int32_t>((randomGenerator.seed >> 16) & 32767u);
    return next % n;
}

// The next four numbers of the sequence (each 0..32767), the same four that
// four RandomBelow(32768) calls in a row give. k steps of the rule are one
// affine map too, so the four seeds come from the current one side by side
// rather than each from the one before: a shot into a crowd draws thousands
// of numbers, and the chain of multiplications was most of its time.
struct RandomFour {
    int32_t next[4];
};

namespace random_detail {
constexpr uint32_t kMultiplier = 214013u;
constexpr uint32_t kIncrement = 2531011u;
struct Step {
    uint32_t multiplier, increment;
};
// The map of `steps` steps of the rule, in unsigned 32-bit arithmetic.
constexpr Step Steps(int steps) {
    Step s{1u, 0u};
    for (int i = 0; i < steps; ++i)
        s = {s.multiplier * kMultiplier, s.increment * kMultiplier + kIncrement};
    return s;
}
constexpr int32_t Output(uint32_t seed) { return static_cast<int32_t>((seed >> 16) & 32767u); }
}  // namespace random_detail

inline RandomFour NextFourRandom() {
    using namespace random_detail;
    constexpr Step s1 = Steps(1), s2 = Steps(2), s3 = Steps(3), s4 = Steps(4);
    const uint32_t seed = randomGenerator.seed;
    randomGenerator.seed = seed * s4.multiplier + s4.increment;
    return {{Output(seed * s1.multiplier + s1.increment),
             Output(seed * s2.multiplier + s2.increment),
             Output(seed * s3.multiplier + s3.increment), Output(randomGenerator.seed)}};
}
