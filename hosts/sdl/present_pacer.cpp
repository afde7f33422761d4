#include "hosts/sdl/present_pacer.h"

namespace sdlhost {

PresentPacer::PresentPacer(uint64_t periodNs, bool hostWaits)
    : periodNs_(periodNs > 0 ? periodNs : 1), pacing_(!hostWaits) {}

void PresentPacer::CountFrame(uint64_t nowNs) {
    if (pacing_) return;
    // Half again as many frames as refreshes in the window: the host's
    // presents are not waiting, whatever it claims.
    if (windowFrames_ == 0) windowStartNs_ = nowNs;
    ++windowFrames_;
    const uint64_t elapsed = nowNs - windowStartNs_;
    if (elapsed < kWindowNs) return;
    const uint64_t expected = elapsed / periodNs_;
    pacing_ = 2 * static_cast<uint64_t>(windowFrames_ - 1) > 3 * expected;
    windowFrames_ = 0;
}

uint64_t PresentPacer::AfterPresent(uint64_t nowNs) {
    CountFrame(nowNs);
    if (!pacing_) {
        // The present returned at a refresh; the next is a period on.
        nextNs_ = nowNs + periodNs_;
        return 0;
    }
    // A frame late (or the first one) starts the schedule anew rather than
    // rushing to catch up.
    if (nextNs_ == 0 || nowNs >= nextNs_) {
        nextNs_ = nowNs + periodNs_;
        return 0;
    }
    const uint64_t wakeNs = nextNs_;
    nextNs_ += periodNs_;
    return wakeNs;
}

uint64_t PresentPacer::AfterSkippedPresent(uint64_t nowNs) {
    CountFrame(nowNs);
    // Past the scheduled refresh (or before any present): the next refresh
    // keeps the schedule's phase, whole periods on, so a waiting host's
    // next present still meets the refresh it would have met.
    if (nextNs_ == 0) {
        nextNs_ = nowNs + periodNs_;
    } else if (nowNs >= nextNs_) {
        nextNs_ += ((nowNs - nextNs_) / periodNs_ + 1) * periodNs_;
    }
    const uint64_t wakeNs = nextNs_;
    nextNs_ += periodNs_;
    return wakeNs;
}

}  // namespace sdlhost
