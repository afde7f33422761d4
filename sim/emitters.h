#pragma once
// Which animations shed blood, and how.

#include <cstdint>

enum EmitterType : int32_t {
    EMIT_TRAIL = 0,     // a dot left behind at rest, which then falls
    EMIT_FOUNTAIN = 1,  // blood spurting upwards
    EMIT_DRIBBLE = 2,   // a slow dribble downwards
    EMIT_JET = 3,       // a fast jet downwards
};

struct EmitterRule {
    int32_t animKey;  // animation number plus one; 0 matches nothing
    int32_t emitterType;
};

constexpr int EMITTER_ROWS = 20;
extern const EmitterRule EmitterTable[EMITTER_ROWS];
