#include "sound/dsound/resample.h"

#include <cstddef>

namespace {

constexpr float kFractionScale = 1.0f / 4294967296.0f;

float Cubic(float p0, float p1, float p2, float p3, float t) {
    return p1 +
           0.5f * t *
               (p2 - p0 +
                t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
}

// One sample known to lie inside the sound, as PcmSampleAt reads it.
inline float SampleInside(const PcmView& pcm, const uint8_t* p) {
    if (pcm.bytesPerSample == 1) return (static_cast<float>(p[0]) - 128.0f) * (1.0f / 128.0f);
    const int16_t value = static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
    return static_cast<float>(value) * (1.0f / 32768.0f);
}

float Interpolated(const PcmView& pcm, int64_t frame, float t, int channel, bool looping) {
    // Away from the ends the four taps are read straight from memory: the
    // same values as through PcmSampleAt, without its checks at every tap.
    if (frame >= 1 && frame + 2 < static_cast<int64_t>(pcm.frames)) {
        const size_t stride = static_cast<size_t>(pcm.channels) * pcm.bytesPerSample;
        const uint8_t* p = pcm.bytes + static_cast<size_t>(frame - 1) * stride +
                           static_cast<size_t>(channel) * pcm.bytesPerSample;
        return Cubic(SampleInside(pcm, p), SampleInside(pcm, p + stride),
                     SampleInside(pcm, p + 2 * stride), SampleInside(pcm, p + 3 * stride), t);
    }
    return Cubic(PcmSampleAt(pcm, frame - 1, channel, looping),
                 PcmSampleAt(pcm, frame, channel, looping),
                 PcmSampleAt(pcm, frame + 1, channel, looping),
                 PcmSampleAt(pcm, frame + 2, channel, looping), t);
}

}  // namespace

float PcmSampleAt(const PcmView& pcm, int64_t frame, int channel, bool looping) {
    const int64_t frames = pcm.frames;
    if (frame < 0 || frame >= frames) {
        if (!looping || frames == 0) return 0.0f;
        frame %= frames;
        if (frame < 0) frame += frames;
    }
    return SampleInside(pcm, pcm.bytes + (static_cast<size_t>(frame) * pcm.channels +
                                          static_cast<size_t>(channel)) *
                                             pcm.bytesPerSample);
}

void GainGlide::Set(ChannelGains gains, bool glide) {
    target = gains;
    if (glide) {
        remaining = kGainGlideFrames;
    } else {
        now = gains;
        remaining = 0;
    }
}

void GainGlide::Step() {
    if (remaining <= 0) return;
    const float share = 1.0f / static_cast<float>(remaining);
    now.left += (target.left - now.left) * share;
    now.right += (target.right - now.right) * share;
    --remaining;
}

SourcePosition StepForRates(uint32_t sourceRate, uint32_t outputRate) {
    return (static_cast<SourcePosition>(sourceRate) << kPositionFractionBits) / outputRate;
}

bool ResampleInto(const PcmView& pcm, bool looping, SourcePosition step, SourcePosition* position,
                  GainGlide* gains, float* mix, int frames) {
    const SourcePosition end = static_cast<SourcePosition>(pcm.frames) << kPositionFractionBits;
    SourcePosition pos = *position;
    if (pcm.frames == 0 || (!looping && pos >= end)) return false;
    const bool stereo = pcm.channels == 2;
    for (int i = 0; i < frames; ++i) {
        const int64_t frame = static_cast<int64_t>(pos >> kPositionFractionBits);
        const float t = static_cast<float>(static_cast<uint32_t>(pos)) * kFractionScale;
        const float left = Interpolated(pcm, frame, t, 0, looping);
        const float right = stereo ? Interpolated(pcm, frame, t, 1, looping) : left;
        gains->Step();
        mix[2 * i] += left * gains->now.left;
        mix[2 * i + 1] += right * gains->now.right;
        pos += step;
        if (pos >= end) {
            if (!looping) {
                *position = pos;
                return false;
            }
            pos %= end;
        }
    }
    *position = pos;
    return true;
}

bool AdvanceWithoutSound(const PcmView& pcm, bool looping, SourcePosition step,
                         SourcePosition* position, GainGlide* gains, int frames) {
    const SourcePosition end = static_cast<SourcePosition>(pcm.frames) << kPositionFractionBits;
    SourcePosition pos = *position;
    if (pcm.frames == 0 || (!looping && pos >= end)) return false;
    // A glide moves by a share of what is left each frame and lands on its
    // target on its last one: stepped as the mixer steps it, at most
    // kGainGlideFrames times.
    for (int i = 0; i < frames && gains->remaining > 0; ++i) gains->Step();
    // Chunks small enough that frames * step cannot overflow (a step is at
    // most a few whole frames, 2^34 or so; 2^20 frames of it stay far below
    // 2^64). Wrapping once per chunk lands where wrapping every frame does.
    constexpr int kChunk = 1 << 20;
    while (frames > 0) {
        const int n = frames < kChunk ? frames : kChunk;
        const SourcePosition moved = pos + step * static_cast<SourcePosition>(n);
        if (!looping && moved >= end) {
            // ResampleInto stops at the first frame past the end; where it
            // stopped no longer matters, since the caller starts over at 0.
            *position = moved;
            return false;
        }
        pos = looping ? moved % end : moved;
        frames -= n;
    }
    *position = pos;
    return true;
}
