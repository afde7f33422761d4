#pragma once
// The counters of the running round.

#include <cstdint>

constexpr int32_t MAX_SHELLS = 5;
constexpr int32_t LAUNCH_LIMIT = 100;
constexpr int32_t ROUND_TICK_LIMIT = 110;

struct RoundStats {
    int32_t shells;    // in the gun, 0..MAX_SHELLS
    int32_t score;     // points
    int32_t hits;      // figures hit
    int32_t launched;  // figures launched, 0..LAUNCH_LIMIT
    int32_t shotsFired;
    int32_t headHits;
    int32_t bodyHits;
    int32_t legHits;  // only ever reset
    int32_t seconds;  // counted one-second ticks

    RoundStats();
    // Back to the values of a new round: five shells, every counter 0.
    void Reset();
};
