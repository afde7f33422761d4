#pragma once
// Keeps the frame loop at the display's refresh when presenting does not
// wait for it: a renderer without vsync, or one that claims vsync and does
// not wait (SDL's dummy video driver presents a thousand frames a second),
// and after a frame that was not presented because nothing changed. A
// present that does wait is left alone, so the host's timing is never
// fought.

#include <cstdint>

namespace sdlhost {

class PresentPacer {
public:
    // `hostWaits`: the renderer says its presents wait for the refresh.
    PresentPacer(uint64_t periodNs, bool hostWaits);

    // Called after each present. Returns the time to sleep until before the
    // next frame, or 0 for none.
    uint64_t AfterPresent(uint64_t nowNs);
    // Called instead after a frame that left the last picture showing:
    // nothing waited for the refresh, so the loop sleeps to the next one on
    // the schedule the presents keep. Returns the time to sleep until.
    uint64_t AfterSkippedPresent(uint64_t nowNs);

    bool Pacing() const { return pacing_; }

private:
    // Counts a frame towards deciding whether the host's presents wait.
    void CountFrame(uint64_t nowNs);

    static constexpr uint64_t kWindowNs = 500000000;  // how long to count frames

    uint64_t periodNs_;
    bool pacing_;
    uint64_t windowStartNs_ = 0;
    uint32_t windowFrames_ = 0;
    uint64_t nextNs_ = 0;
};

}  // namespace sdlhost
