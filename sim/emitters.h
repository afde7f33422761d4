#pragma once
// Which animations shed blood, and how.

#include <cstdint>

enum EmitterType : int32_t {
    EMIT_TRAIL = 0,     // a dot left behind at rest, which then falls
    EMIT_FOUNTAIN = 1,  // blood spurting upwards
    EMIT_DRIBBLE = 2,   // a slow dribble downwards
    EMIT_JET = 3,       // a fast jet downwards
};
constexpr int EMITTER_TYPES = 4;

struct EmitterRule {
    int32_t animKey;  // animation number plus one; 0 matches nothing
    int32_t emitterType;
};

// Rows past the used ones are zero and match nothing.
constexpr int EMITTER_ROWS = 20;
extern const EmitterRule EmitterTable[EMITTER_ROWS];

// The random ranges of one emitted dot, drawn in the order lifetime, angle,
// speed: each value is its base plus a number below its range; a range of 0
// draws nothing and leaves the base.
struct EmitterRange {
    int32_t lifetimeRange;
    int32_t angleBase;
    int32_t angleRange;
    int32_t speedBase;
    int32_t speedRange;
};

// Indexed by EmitterType.
extern const EmitterRange EmitterRanges[EMITTER_TYPES];
