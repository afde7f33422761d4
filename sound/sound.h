#pragma once
// The game's sounds: the device, the table of sound slots and the one call
// that plays them.

#include <cstdint>

#include "platform/win32/win32.h"

enum SoundSlot : int32_t {
    SND_SHOT = 1,
    SND_RELOAD = 2,
    SND_EMPTY = 3,
    SND_CRY = 4,
    SND_SELECT = 5,
    SND_RATCHET = 8,
    SND_FAREWELL = 9,
    SND_WELCOME = 10,
    SND_SONG = 11,
};

// Opens the sound device; 1 when sound is available, else 0.
int32_t InitSound(HWND hwnd);
// Loads the game's sounds; one message box for each that cannot be loaded.
void LoadSoundTable(HWND hwnd);
// Plays a slot. x and y are the screen position that pans and scales it; a
// negative x asks for no position (centred, full volume). Silent for an
// empty slot; whether the player wants sound is the caller's to ask.
void PlaySound(int32_t slot, int32_t x, int32_t y);
