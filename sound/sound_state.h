#pragma once
// The program-wide sound state: made at start-up, kept until the process
// ends.

#include <cstdint>

#include "sound/dsound/dsound.h"
#include "sound/sound_object.h"

constexpr int SOUND_TABLE_SIZE = 12;

extern LPDIRECTSOUND SoundDevice;
extern LPDIRECTSOUNDBUFFER PrimarySoundBuffer;
// Zero-filled, sized by the largest codec format; only its allocation
// matters.
extern void* SoundFormatBlock;
// Indexed by SoundSlot; null where nothing is loaded.
extern SoundObject* SoundTable[SOUND_TABLE_SIZE];

// Frees all of it and clears the table. The game never does (the sound
// lives as long as the process); tests use it to start over.
void ReleaseSound();
