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
