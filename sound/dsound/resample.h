#pragma once
// Turning one buffer's PCM into output frames: 4-point cubic (Catmull-Rom)
// interpolation at any rate ratio, with the channel gains applied and moved
// smoothly when they change while the voice sounds.

#include <cstdint>

#include "sound/dsound/pan_volume.h"

// Sample memory as the mixer reads it: 8-bit unsigned or 16-bit signed
// little-endian, mono or interleaved stereo.
struct PcmView {
    const uint8_t* bytes;
    uint32_t frames;
    uint16_t channels;        // 1 or 2
    uint16_t bytesPerSample;  // 1 or 2
};

// One channel of one frame as -1..1. Outside the sound a one-shot voice
// reads silence and a looping voice reads around the loop.
float PcmSampleAt(const PcmView& pcm, int64_t frame, int channel, bool looping);

// A gain change on a sounding voice glides over this many output frames
// (about 6 ms at 44100 Hz), so a re-pan does not click.
constexpr int kGainGlideFrames = 256;

struct GainGlide {
    ChannelGains now;
    ChannelGains target;
    int remaining;

    // Jumps to the gains at once (a voice that starts) or glides to them.
    void Set(ChannelGains gains, bool glide);
    void Step();
};

// Position in source frames, 32.32 fixed point.
using SourcePosition = uint64_t;
constexpr int kPositionFractionBits = 32;

// The position step per output frame for a source rate.
SourcePosition StepForRates(uint32_t sourceRate, uint32_t outputRate);

// Adds `frames` output frames of the voice to `mix` (interleaved stereo).
// Returns false as soon as a one-shot voice has passed its last frame; the
// frames after that are left untouched.
bool ResampleInto(const PcmView& pcm, bool looping, SourcePosition step, SourcePosition* position,
                  GainGlide* gains, float* mix, int frames);

// Moves the voice on by `frames` output frames without making any sound:
// the position and the gains end exactly where ResampleInto leaves them.
// Returns false as ResampleInto does. Costs the same for any length.
bool AdvanceWithoutSound(const PcmView& pcm, bool looping, SourcePosition step,
                         SourcePosition* position, GainGlide* gains, int frames);
