/*
 * Maps a whole-degree angle, negative ones included, to its table row.
 */
#include "sim/trig.h"

const TrigEntry& TrigOfDegrees(int32_t angleDegrees) {
    int32_t row = angleDegrees % TRIG_TABLE_SIZE;
    // The remainder keeps the sign of the angle: -90 stays -90 and becomes row 270.
    if (row < 0) row += TRIG_TABLE_SIZE;
    return TRIG_TABLE[row];
}
