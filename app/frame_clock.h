#pragma once
// The three clocks of the frame driver. Each fires when more than its
// period has passed since it last fired, measured in unsigned 32-bit
// milliseconds so that a wrap of the tick counter needs no special case.

#include <cstdint>

struct FrameClock {
    uint32_t frameTime;  // GetTickCount at the start of the current frame
    uint32_t lastTick20;
    uint32_t lastTick100;
    uint32_t lastTick1000;
    int32_t tick20;   // 1 in a frame in which the 20-ms clock fired
    int32_t tick100;  // 1 in a frame in which the 100-ms clock fired
};

// Advances the three clocks to `now`; true when the one-second clock fired.
bool AdvanceClocks(FrameClock& clock, uint32_t now);
