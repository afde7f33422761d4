#pragma once
// The last stage of the mix: float frames to 16-bit. Quiet passages go
// through unchanged. When the sum of several loud voices would pass the
// ceiling, the gain is lowered smoothly ahead of the peak (the output runs
// kLimiterDelay frames behind the mix to see it coming) and recovers over
// about 50 ms, both channels together: peaks are turned down, never cut
// flat.

#include <cstdint>

// Frames between a mixed frame and its output: 63 frames, 1.4 ms at 44100 Hz.
constexpr int kLimiterWindow = 64;
constexpr int kLimiterDelay = kLimiterWindow - 1;
// Highest level let through, just below full scale.
constexpr float kLimiterCeiling = 0.98f;

class Limiter {
public:
    explicit Limiter(int sampleRate);
    // Converts interleaved stereo float frames (1.0 = full scale).
    void Process(const float* mix, int16_t* out, int frames);

private:
    float recovery_;
    float envelope_ = 1.0f;
    double gainSum_ = kLimiterWindow;
    int head_ = 0;  // ring position of the oldest entry
    float delayed_[2 * kLimiterWindow] = {};
    float needed_[kLimiterWindow];    // the gain each frame alone needs
    float envelopes_[kLimiterWindow];  // the envelope, averaged into the gain
};
