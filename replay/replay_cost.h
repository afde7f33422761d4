#pragma once
// What a proof's replay may cost, bounded by what the recording played. A
// frame of the game costs about 0.01 ms of processor time to replay, but a
// display loss (`lose-surfaces`) costs about 2.6 ms, reloading the title
// picture into the restored surfaces: a cheap file of losses could hold a
// replay for minutes. So a proof checks, before it plays, that the losses
// are as many as a real game makes, and while it plays, that its processor
// time stays in proportion to the play time replayed so far.
//
// Display losses: a host reports one when its renderer lost its textures
// (SDL's render device reset: a display driver reset, a full screen taken
// by another program); it comes with the game losing and winning back the
// screen, not many times a second. The whole games kept in
// tests/driver/recordings hold none. A real game makes at most one a second
// of play; MOST_DISPLAY_LOSSES more leave room for a burst at the start.
//
// Processor time: the proof of the kept whole game (134 s of play) takes
// about 0.12 s, 0.9 ms a second of play; a round at the reader's fastest
// 1000 frames a second costs 10 ms a second, and a loss every second 2.6 ms
// more. A replay may use COST_BASE_MS plus COST_MS_PER_PLAY_SECOND for each
// second of play replayed (a tenth of real time, ten times the fastest
// honest game), judged every few frames. Play time is the recorded clock
// between frames, each gap counted up to a second: a longer gap is time the
// recorded game ran no frames (in the background, a clock set back).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/script.h"

namespace replay {

constexpr int64_t MOST_DISPLAY_LOSSES = 10;
constexpr uint32_t PLAY_MS_PER_DISPLAY_LOSS = 1000;
constexpr uint32_t LONGEST_PLAYED_GAP_MS = 1000;
constexpr double COST_BASE_MS = 1000.0;
constexpr double COST_MS_PER_PLAY_SECOND = 100.0;

// The recorded gap before a frame as play time.
inline uint32_t PlayedMs(uint32_t gapMs) {
    return gapMs < LONGEST_PLAYED_GAP_MS ? gapMs : LONGEST_PLAYED_GAP_MS;
}

struct RecordedCost {
    int64_t frames = 0;
    int64_t displayLosses = 0;
    uint64_t playMs = 0;
};

// What the commands play: their frames, display losses and play time, from
// the clock before the first frame.
RecordedCost CostOf(const std::vector<Command>& commands, uint32_t firstTick);

// True when the recording's display losses are as many as a real game
// makes; otherwise `why` (of `size` bytes) says how many it holds.
bool WithinRecordedCost(const RecordedCost& cost, char* why, size_t size);

// The replay's processor time against the play time it replayed.
class ReplayCostBound {
public:
    // `cpuMs` is the replay's processor time as it starts to play.
    explicit ReplayCostBound(double cpuMs) : startMs_(cpuMs) {}
    // A frame `gapMs` after the one before, with the processor time now
    // (negative: not read at this frame, only the play is counted). False,
    // with `why` filled, once the replay has used more than the play so far
    // allows.
    bool Frame(uint32_t gapMs, double cpuMs, char* why, size_t size);

private:
    double startMs_;
    uint64_t playMs_ = 0;
};

}  // namespace replay
