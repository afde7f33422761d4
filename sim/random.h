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
int32_t RandomBelow(int32_t n);
