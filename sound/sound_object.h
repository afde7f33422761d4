#pragma once
// Sound objects: one wave resource with several playback buffers, so one
// effect can sound several times at once. Failures are reported by a null
// or 0 result only; the caller decides what to tell the player.

#include <cstdint>

#include "sound/dsound/dsound.h"

struct SoundObject {
    const uint8_t* waveData;  // the "data" chunk body inside the resource; not owned
    uint32_t waveSize;
    int32_t bufferCount;    // at least 1
    int32_t currentBuffer;  // the buffer the next play request tries first
    // bufferCount entries, in the same allocation right behind the record.
    // Entry 0 is made from the resource, the others are its duplicates.
    LPDIRECTSOUNDBUFFER* buffers;
};

// A new static buffer holding the whole sound `name`, or null.
LPDIRECTSOUNDBUFFER CreateWaveBuffer(LPDIRECTSOUND device, const char* name);
// Copies `count` bytes from `data` into the buffer from its start; 1 or 0.
int32_t CopyWaveData(LPDIRECTSOUNDBUFFER buffer, const uint8_t* data, uint32_t count);
// Restores a lost buffer and writes the sound `name` into it again; 1 or 0.
int32_t RefillWaveBuffer(LPDIRECTSOUNDBUFFER buffer, const char* name);

// A sound object of `count` buffers (at least 1) for the sound `name`, or
// null. An object of two or more buffers has all of them or is not made.
SoundObject* CreateSoundObject(LPDIRECTSOUND device, const char* name, int32_t count);
void DestroySoundObject(SoundObject* object);

// The buffer the next play goes to: the current one when idle; when it
// sounds, the next one (cut off and rewound if it sounds too), or null for
// a one-buffer object. A lost buffer is restored and refilled first.
LPDIRECTSOUNDBUFFER PickPlaybackBuffer(SoundObject* object);
// Plays the object on the picked buffer; 1 when Play succeeded. Only
// one-buffer objects may loop.
int32_t PlaySoundObject(SoundObject* object, uint32_t flags);
// Stops every buffer and rewinds it; 0 for a null object.
int32_t StopSoundObject(SoundObject* object);
