#include "sim/emitters.h"

#include "sim/animation.h"

const EmitterRule EmitterTable[EMITTER_ROWS] = {
    {ANIM_HEADLESS + 1, EMIT_FOUNTAIN},   {ANIM_HEAD + 1, EMIT_TRAIL},
    {ANIM_BLOOD_SMALL + 1, EMIT_TRAIL},   {ANIM_BLOOD_MEDIUM + 1, EMIT_TRAIL},
    {ANIM_BLOOD_LARGE + 1, EMIT_DRIBBLE}, {ANIM_LEGLESS + 1, EMIT_JET},
    {ANIM_ARM + 1, EMIT_TRAIL},           {ANIM_LEG + 1, EMIT_TRAIL},
    {ANIM_TORSO + 1, EMIT_TRAIL},
};
// Nine rules are used; the rest of the table matches nothing.
static_assert(9 <= EMITTER_ROWS, "every rule has a row");

const EmitterRange EmitterRanges[EMITTER_TYPES] = {
    // lifetime, angle base and range (degrees), speed base and range
    {30, 0, 0, 0, 0},       // EMIT_TRAIL: only a lifetime; the dot starts at rest
    {20, 45, 90, 0, 50},    // EMIT_FOUNTAIN: upwards, fanned out
    {20, 250, 40, 0, 10},   // EMIT_DRIBBLE: downwards, slow
    {20, 250, 40, 40, 30},  // EMIT_JET: downwards, fast
};
