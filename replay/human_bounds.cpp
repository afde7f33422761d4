/*
 * Tests a round's figures in a fixed order, presses first, then the timing of hits, then the pace
 * of frames, and words the first failure. A round that passes leaves `why` untouched, so callers
 * must go by the returned value.
 */
#include "replay/human_bounds.h"

#include <cstdio>

namespace replay {

bool WithinHumanBounds(const WatchedRound& r, char* why, size_t size) {
    if (r.mostPressesInFrame > MOST_PRESSES_IN_FRAME) {
        std::snprintf(why, size, "%d presses in one frame (a person makes at most %d)",
                      r.mostPressesInFrame, MOST_PRESSES_IN_FRAME);
        return false;
    }
    if (r.mostPressesInSecond > MOST_PRESSES_IN_SECOND) {
        std::snprintf(why, size,
                      "%s%d presses within one second, %u ms into the round (a person makes at "
                      "most %d)",
                      r.mostPressesInSecond >= WATCHED_PRESS_TICKS ? "at least " : "",
                      r.mostPressesInSecond, r.mostPressesAt - r.startTick, MOST_PRESSES_IN_SECOND);
        return false;
    }
    // Doubling avoids a division: of 10 hits, 5 quick ones give 10 > 10 and pass, 6 give 12 and
    // fail.
    if (r.hitShots >= FEWEST_HIT_SHOTS_TO_JUDGE_TIMING && 2 * r.quickHits > r.hitShots) {
        std::snprintf(why, size,
                      "%d of %d hitting shots came within %u ms of a figure's launch, before a "
                      "person could see it",
                      r.quickHits, r.hitShots, QUICK_HIT_MS);
        return false;
    }
    if (r.slowestStretchMs > SLOWEST_STRETCH_MS) {
        std::snprintf(why, size,
                      "%d frames took %u ms, %u ms into the round: fewer than %d frames a second "
                      "for a stretch, a slowed game",
                      WATCHED_STRETCH_FRAMES, r.slowestStretchMs, r.slowestStretchAt - r.startTick,
                      FEWEST_FRAMES_IN_STRETCH_SECOND);
        return false;
    }
    // Unsigned subtraction gives the right length even when the clock wrapped during the round.
    const uint32_t ms = r.endTick - r.startTick;
    // Cross-multiplied in 64 bits so that nothing is rounded or overflows: 60,000 ms need 1,200
    // frames. A round of no length is not judged.
    if (ms > 0 && static_cast<uint64_t>(r.frames) * 1000 <
                      static_cast<uint64_t>(FEWEST_FRAMES_IN_SECOND) * ms) {
        std::snprintf(why, size,
                      "%d frames in %u ms of round, fewer than %d a second: a slowed game",
                      r.frames, ms, FEWEST_FRAMES_IN_SECOND);
        return false;
    }
    return true;
}

}  // namespace replay
