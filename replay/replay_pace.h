#pragma once
// When a watched recording's next frame is due on a host's own clock: the
// same rule for the window on every host and for the page. The runner
// (replay/recording_player.h) gives the recorded gap before each frame;
// the host waits until the time this returns.

#include <cstdint>

namespace replay {

class ReplayPace {
public:
    // Frames are shown as far apart as they were recorded, up to a second:
    // a longer gap is time the recorded game ran no frames (inactive, a box
    // on the screen, a clock that went back), which would only show a still
    // picture.
    static constexpr uint32_t kLongestGapMs = 1000;
    // Behind by more than this (a slow host, a box held open, a tab in the
    // background), the replay goes on from now instead of rushing frames to
    // catch up.
    static constexpr uint64_t kLateNs = 250000000u;

    // `nowNs` is the host's clock now, `gapMs` the recorded gap before the
    // next frame; returns when that frame is due, on the same clock.
    uint64_t Next(uint64_t nowNs, uint32_t gapMs) {
        if (gapMs > kLongestGapMs) gapMs = kLongestGapMs;
        if (dueNs_ == 0 || nowNs > dueNs_ + kLateNs) dueNs_ = nowNs;
        dueNs_ += static_cast<uint64_t>(gapMs) * 1000000u;
        return dueNs_;
    }
    uint64_t DueNs() const { return dueNs_; }
    void Reset() { dueNs_ = 0; }

private:
    uint64_t dueNs_ = 0;  // when the last frame was due
};

}  // namespace replay
