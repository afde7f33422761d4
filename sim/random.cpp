#include "sim/random.h"

RandomGenerator randomGenerator = {1};

int32_t RandomBelow(int32_t n) {
    randomGenerator.seed = randomGenerator.seed * 214013u + 2531011u;
    const int32_t next = static_cast<int32_t>((randomGenerator.seed >> 16) & 32767u);
    return next % n;
}
