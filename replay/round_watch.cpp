#include "replay/round_watch.h"

#include <cstring>

namespace replay {

RoundWatch roundWatch;

RoundWatch::RoundWatch()
    : inRound(false),
      roundEnded(false),
      current{},
      lastLaunchTick(0),
      launched(false),
      pressesThisFrame(0),
      pressTicks{},
      pressCount(0),
      frameTicks{},
      now(0),
      roundsStarted(0),
      entered(0),
      rounds{} {}

// The round's frame at `now`, counted in current.frames already: the time
// the last WATCHED_STRETCH_FRAMES frames took, ending with this one,
// against the slowest so far.
void NoteRoundFrame(RoundWatch& w, uint32_t now) {
    const int32_t before = w.current.frames - 1;  // the round's frames before this one
    uint32_t& oldest = w.frameTicks[before % WATCHED_STRETCH_FRAMES];
    if (before >= WATCHED_STRETCH_FRAMES && now - oldest > w.current.slowestStretchMs) {
        w.current.slowestStretchMs = now - oldest;
        w.current.slowestStretchAt = now;
    }
    oldest = now;
}

void WatchFrame(uint32_t now) {
    RoundWatch& w = roundWatch;
    w.now = now;
    w.pressesThisFrame = 0;
    if (w.inRound && !w.roundEnded) {
        ++w.current.frames;
        NoteRoundFrame(w, now);
    }
}

void WatchRoundStart(uint32_t seed) {
    RoundWatch& w = roundWatch;
    w.inRound = true;
    w.roundEnded = false;
    w.current = WatchedRound{};
    w.current.startTick = w.now;
    w.current.startSeed = seed;
    w.current.frames = 1;  // the frame that started it
    w.launched = false;
    w.pressCount = 0;
    NoteRoundFrame(w, w.now);
    ++w.roundsStarted;
}

void WatchLaunch() {
    roundWatch.lastLaunchTick = roundWatch.now;
    roundWatch.launched = true;
}

void WatchPress() {
    RoundWatch& w = roundWatch;
    if (!w.inRound || w.roundEnded) return;
    WatchedRound& r = w.current;
    ++r.presses;
    if (++w.pressesThisFrame > r.mostPressesInFrame) r.mostPressesInFrame = w.pressesThisFrame;
    // The presses within one second up to this one: walk back through the
    // ring while they are less than a second old.
    w.pressTicks[w.pressCount % WATCHED_PRESS_TICKS] = w.now;
    ++w.pressCount;
    int32_t inSecond = 0;
    const int32_t kept = w.pressCount < WATCHED_PRESS_TICKS ? w.pressCount : WATCHED_PRESS_TICKS;
    for (int32_t back = 0; back < kept; ++back) {
        const uint32_t tick = w.pressTicks[(w.pressCount - 1 - back) % WATCHED_PRESS_TICKS];
        if (w.now - tick >= 1000) break;
        ++inSecond;
    }
    if (inSecond > r.mostPressesInSecond) {
        r.mostPressesInSecond = inSecond;
        r.mostPressesAt = w.now;
    }
}

void WatchShot(int32_t hits) {
    RoundWatch& w = roundWatch;
    if (!w.inRound || w.roundEnded) return;
    ++w.current.shots;
    if (hits <= 0) return;
    ++w.current.hitShots;
    if (w.launched && w.now - w.lastLaunchTick <= QUICK_HIT_MS) ++w.current.quickHits;
}

void WatchRoundEnd() {
    RoundWatch& w = roundWatch;
    if (!w.inRound) return;
    w.roundEnded = true;
    w.current.endTick = w.now;
}

void WatchResultEntered(int32_t row, const char* name, int32_t kills, int32_t points) {
    RoundWatch& w = roundWatch;
    // Only the result of a round this game played to its end: the name
    // prompt of no round, or one confirmed twice, enters nothing here.
    if (!w.inRound || !w.roundEnded) return;
    w.inRound = false;
    w.roundEnded = false;
    if (row == HIGHSCORE_NOT_ENTERED) return;
    WatchedRound& r = w.current;
    r.row = row;
    std::strncpy(r.name, name, HIGHSCORE_NAME_SIZE - 1);
    r.name[HIGHSCORE_NAME_SIZE - 1] = '\0';
    r.kills = kills;
    r.points = points;
    if (w.entered < WATCHED_ROUNDS) w.rounds[w.entered] = r;
    ++w.entered;
}

}  // namespace replay
