#pragma once
// The game's one way to play a sound: nothing sounds while the sound is
// unavailable or switched off.

#include <cstdint>

// PlaySound of the slot at the screen position (a negative x: centred, full
// volume) while options say sound is available and on; otherwise nothing.
void PlayCue(int32_t slot, int32_t x, int32_t y);
