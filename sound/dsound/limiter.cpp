#include "sound/dsound/limiter.h"

#include <cmath>

namespace {

constexpr double kRecoverySeconds = 0.05;

int16_t ToSample(float value) {
    float scaled = value * 32767.0f;
    if (scaled > 32767.0f) scaled = 32767.0f;
    if (scaled < -32768.0f) scaled = -32768.0f;
    return static_cast<int16_t>(std::lrint(scaled));
}

}  // namespace

Limiter::Limiter(int sampleRate)
    : recovery_(static_cast<float>(1.0 - std::exp(-1.0 / (kRecoverySeconds * sampleRate)))) {
    for (int i = 0; i < kLimiterWindow; ++i) {
        needed_[i] = 1.0f;
        envelopes_[i] = 1.0f;
    }
}

// The gain applied to a frame is the average of the envelope over the
// window that ends kLimiterDelay frames after it; every envelope value in
// that window is at most the gain the frame itself needs, so the output
// never passes the ceiling, and the average ramps the gain down over the
// window instead of stepping.
void Limiter::Process(const float* mix, int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float left = mix[2 * i];
        const float right = mix[2 * i + 1];
        const float peak = std::fmax(std::fabs(left), std::fabs(right));
        const float needed = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;

        // The newest frame takes the oldest one's place; the frame that
        // goes out now is the oldest left, kLimiterDelay frames back.
        delayed_[2 * head_] = left;
        delayed_[2 * head_ + 1] = right;
        needed_[head_] = needed;
        const int leaving = (head_ + 1) % kLimiterWindow;
        const float outLeft = delayed_[2 * leaving];
        const float outRight = delayed_[2 * leaving + 1];
        float windowMin = 1.0f;
        for (float n : needed_) windowMin = std::fmin(windowMin, n);

        envelope_ = std::fmin(windowMin, envelope_ + (1.0f - envelope_) * recovery_);
        gainSum_ += envelope_ - envelopes_[head_];
        envelopes_[head_] = envelope_;
        head_ = leaving;

        const float gain = static_cast<float>(gainSum_ / kLimiterWindow);
        out[2 * i] = ToSample(outLeft * gain);
        out[2 * i + 1] = ToSample(outRight * gain);
    }
}
