#pragma once
// The last stage of the mix: float frames to 16-bit. Everything below the
// knee goes through unchanged, so the pan and volume law holds exactly
// there. Louder sums are turned down along a soft knee that bends towards
// the ceiling without ever reaching it: the gain is lowered smoothly just
// ahead of the peak (the output runs kLimiterDelay frames behind the mix to
// see it coming) and recovers over about 50 ms, both channels together.
// Peaks are turned down, never cut flat, and never pile up at one level.

#include <cstdint>

// Frames the gain looks ahead: 16 frames, a third of a millisecond at 44100 Hz.
constexpr int kLimiterWindow = 16;
// Frames between a mixed frame and its output.
constexpr int kLimiterDelay = kLimiterWindow - 1;
// Levels up to the knee pass unchanged.
constexpr float kLimiterKnee = 0.8f;
// The level the knee bends towards; no output reaches it.
constexpr float kLimiterCeiling = 0.98f;

// The output level of a sum whose peak is `peak` (1.0 = full scale): the
// peak itself up to the knee, above it a curve that leaves the knee at the
// same slope and approaches the ceiling ever more slowly.
float LimiterCurve(float peak);

class Limiter {
public:
    explicit Limiter(int sampleRate);
    // Converts interleaved stereo float frames (1.0 = full scale).
    void Process(const float* mix, int16_t* out, int frames);
    // True when the delay line holds only silence and the gain is at rest:
    // silent input would give silent output and leave the limiter as it
    // is, so the caller may write the silence itself and skip Process.
    bool Idle() const {
        return silentFrames_ >= kLimiterWindow && limitedLeft_ == 0 && loweredLeft_ == 0;
    }

private:
    float keep_;                         // share of the envelope's distance below 1 kept per frame
    float deficit_ = 0.0f;               // the envelope's distance below 1
    int head_ = 0;                       // ring position of the oldest entry
    int silentFrames_ = kLimiterWindow;  // consecutive silent input frames
    int limitedLeft_ = 0;  // frames until the last frame needing a lower gain leaves the ring
    int loweredLeft_ = 0;  // frames until the last envelope below 1 leaves the ring
    float delayed_[2 * kLimiterWindow] = {};
    float needed_[kLimiterWindow];     // the gain each frame alone needs
    float envelopes_[kLimiterWindow];  // the envelope, averaged into the gain
};
