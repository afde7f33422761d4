#pragma once
// Keeps the frame loop at the display's refresh when presenting does not
// wait for it: a renderer without vsync, or one that claims vsync and does
// not wait (SDL's dummy video driver presents a thousand frames a second).
// A host that does wait is left alone, so its own timing is never fought.

#include <cstdint>

namespace sdlhost {

class PresentPacer {
public:
    // `hostWaits`: the renderer says its presents wait for the refresh.
    PresentPacer(uint64_t periodNs, bool hostWaits);

    // Called after each present. Returns the time to sleep until before the
    // next frame, or 0 for none.
    uint64_t AfterPresent(uint64_t nowNs);

    bool Pacing() const { return pacing_; }

private:
    static constexpr uint64_t kWindowNs = 500000000;  // how long to count presents

    uint64_t periodNs_;
    bool pacing_;
    uint64_t windowStartNs_ = 0;
    uint32_t windowPresents_ = 0;
    uint64_t nextNs_ = 0;
};

}  // namespace sdlhost
