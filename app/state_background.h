#pragma once
// The background picture of each game state.

#include <cstdint>

// lastBackgroundState before any state put up its background.
constexpr int32_t NO_BACKGROUND_STATE = 999;

// Puts the background of `state` into the BackgroundSurface when the state
// differs from the last one. The first change after the intro keeps the
// picture the intro composed.
void SetBackgroundForState(int32_t state);
