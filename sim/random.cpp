/*
 * Holds the one seed that each draw reads and advances.
 */
#include "sim/random.h"

RandomGenerator randomGenerator = {1};
