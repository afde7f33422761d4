#pragma once
// The last stage of the mix: float frames to 16-bit. Quiet passages go
// through unchanged; when the sum of several loud voices would pass full
// scale, the gain drops at once to what fits and recovers over about 50 ms,
// both channels together, so peaks are bent down instead of clipped.

#include <cstdint>

class Limiter {
public:
    explicit Limiter(int sampleRate);
    // Converts interleaved stereo float frames (1.0 = full scale).
    void Process(const float* mix, int16_t* out, int frames);
    float Gain() const { return gain_; }

private:
    float gain_ = 1.0f;
    float recovery_;
};

// Highest level passed unchanged, just below full scale.
constexpr float kLimiterCeiling = 0.98f;
