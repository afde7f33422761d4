#pragma once
// Control of the headless back end, for the driver and the tests: a virtual
// clock, a hook that runs whenever the game finds its queue empty, the last
// presented frame, and the mixed sound as virtual time advances.

#include <cstdint>
#include <cstdio>

#include "platform/host.h"

namespace headless {

void SetTicks(uint32_t ticks);
// Moves the virtual clock; an open audio output mixes exactly the samples
// that fall into the interval. Silence costs nothing: a move of any length
// (up to the clock's whole 49.7-day round) mixes only while a voice sounds.
void AdvanceTicks(uint32_t milliseconds);

// Called from the message loop whenever the queue is empty, before the loop
// decides between a frame and a wait: the driver feeds its script from here.
void SetIdleHook(void (*hook)(void* user), void* user);

// Without a sound device, OpenAudio fails as on a machine without sound.
void SetSoundDevice(bool present);
bool AudioOpen();
int AudioSampleRate();
// Mixed audio goes to this file as interleaved 16-bit stereo samples; null
// discards it. The caller writes the WAV header. One clock move writes at
// most 60 s of it (the rest is mixed, not written), and the sink takes at
// most the 4 GiB a WAV file can hold.
void SetAudioSink(std::FILE* sink);
// False for a run that never sets a sink (a replay that only checks its
// recording): the mixer then only moves its voices on, which keeps every
// voice's position and end exact and costs next to nothing. Set before the
// game starts and left alone; the default is true.
void SetAudioHeard(bool heard);
// The output stream's position, and how much of it went to the sink (the
// only part the callback writes into memory; the rest of the stream was
// only mixed, which costs nothing while all is silent).
uint64_t AudioFramesMixed();
uint64_t AudioFramesWritten();

struct Frame {
    const uint8_t* pixels;  // 640 x 480, pitch 640
    const host::Rgb* palette;
};
// The last presented frame; false before the first present, and while
// frames are not kept.
bool LastFrame(Frame* frame);
uint64_t PresentCount();
// Whether each present keeps a copy of the frame (on by default). A replay
// takes no pictures, and the copy would be a fifth of its time.
void KeepFrames(bool keep);

bool WindowOpen();
bool CursorVisible();

}  // namespace headless
