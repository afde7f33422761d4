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
    : recovery_(static_cast<float>(1.0 - std::exp(-1.0 / (kRecoverySeconds * sampleRate)))) {}

void Limiter::Process(const float* mix, int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float left = mix[2 * i];
        const float right = mix[2 * i + 1];
        const float peak = std::fmax(std::fabs(left), std::fabs(right));
        gain_ += (1.0f - gain_) * recovery_;
        if (peak * gain_ > kLimiterCeiling) gain_ = kLimiterCeiling / peak;
        out[2 * i] = ToSample(left * gain_);
        out[2 * i + 1] = ToSample(right * gain_);
    }
}
