#include "platform/sdl/present_pacer.h"

namespace sdlhost {

PresentPacer::PresentPacer(uint64_t periodNs, bool hostWaits)
    : periodNs_(periodNs > 0 ? periodNs : 1), pacing_(!hostWaits) {}

uint64_t PresentPacer::AfterPresent(uint64_t nowNs) {
    if (!pacing_) {
        // Half again as many presents as refreshes in the window: the host
        // is not waiting, whatever it claims.
        if (windowPresents_ == 0) windowStartNs_ = nowNs;
        ++windowPresents_;
        const uint64_t elapsed = nowNs - windowStartNs_;
        if (elapsed < kWindowNs) return 0;
        const uint64_t expected = elapsed / periodNs_;
        pacing_ = 2 * static_cast<uint64_t>(windowPresents_ - 1) > 3 * expected;
        windowPresents_ = 0;
        if (!pacing_) return 0;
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

}  // namespace sdlhost
