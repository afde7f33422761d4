#include "sound/dsound/limiter.h"

#include <cmath>

namespace {

constexpr double kRecoverySeconds = 0.05;
// The envelope recovers by shrinking its distance below 1, which keeps its
// precision all the way down (an envelope stored near 1 would stall a few
// float steps short of it); a distance this small counts as recovered, so
// the plain path can take over.
constexpr float kRecovered = 1.0e-6f;

// Rounds to the nearest sample with comparisons only; the limited level
// stays inside the range, the clamp only guards it.
int16_t ToSample(float value) {
    float scaled = value * 32767.0f;
    if (scaled > 32767.0f) scaled = 32767.0f;
    if (scaled < -32768.0f) scaled = -32768.0f;
    return static_cast<int16_t>(static_cast<int>(scaled + (scaled < 0.0f ? -0.5f : 0.5f)));
}

}  // namespace

float LimiterCurve(float peak) {
    if (peak <= kLimiterKnee) return peak;
    // A hyperbola through the knee with slope 1 there: over = 0.2 above the
    // knee gives 0.09 more, over = 1.9 (a sum of 2.7) gives 0.164 more.
    const float over = peak - kLimiterKnee;
    const float room = kLimiterCeiling - kLimiterKnee;
    return kLimiterKnee + room * over / (over + room);
}

Limiter::Limiter(int sampleRate)
    : keep_(static_cast<float>(std::exp(-1.0 / (kRecoverySeconds * sampleRate)))) {
    for (int i = 0; i < kLimiterWindow; ++i) {
        needed_[i] = 1.0f;
        envelopes_[i] = 1.0f;
    }
}

// The gain applied to a frame is the average of the envelope over the
// window that ends kLimiterDelay frames after it; every envelope value in
// that window is at most the gain the frame itself needs, so the output
// never passes the curve, and the average ramps the gain down over the
// window instead of stepping. While no frame in the window needs a lower
// gain and the envelope is at rest, the gain is exactly 1 and neither the
// window nor the envelope is looked at.
void Limiter::Process(const float* mix, int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float left = mix[2 * i];
        const float right = mix[2 * i + 1];
        const float absLeft = left < 0.0f ? -left : left;
        const float absRight = right < 0.0f ? -right : right;
        const float peak = absLeft > absRight ? absLeft : absRight;
        float needed = 1.0f;
        if (peak > kLimiterKnee) {
            needed = LimiterCurve(peak) / peak;
            limitedLeft_ = kLimiterWindow;
        }
        silentFrames_ = peak == 0.0f ? silentFrames_ + (silentFrames_ < kLimiterWindow) : 0;

        // The newest frame takes the oldest one's place; the frame that
        // goes out now is the oldest left, kLimiterDelay frames back.
        delayed_[2 * head_] = left;
        delayed_[2 * head_ + 1] = right;
        needed_[head_] = needed;
        const int leaving = head_ + 1 == kLimiterWindow ? 0 : head_ + 1;
        const float outLeft = delayed_[2 * leaving];
        const float outRight = delayed_[2 * leaving + 1];

        float gain = 1.0f;
        if (limitedLeft_ > 0 || loweredLeft_ > 0) {
            float windowMin = 1.0f;
            if (limitedLeft_ > 0) {
                for (float n : needed_)
                    if (n < windowMin) windowMin = n;
                --limitedLeft_;
            }
            float deficit = deficit_ * keep_;
            if (deficit < kRecovered) deficit = 0.0f;
            const float drop = 1.0f - windowMin;
            deficit_ = drop > deficit ? drop : deficit;
            if (deficit_ > 0.0f) loweredLeft_ = kLimiterWindow;
        }
        // Written every frame, so no older, lower value lingers in the ring.
        envelopes_[head_] = 1.0f - deficit_;
        if (loweredLeft_ > 0) {
            float sum = 0.0f;
            for (float e : envelopes_) sum += e;
            gain = sum * (1.0f / kLimiterWindow);
            --loweredLeft_;
        }
        head_ = leaving;

        out[2 * i] = ToSample(outLeft * gain);
        out[2 * i + 1] = ToSample(outRight * gain);
    }
}
