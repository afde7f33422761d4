/*
 * Weighs what a recording asks of the machine against the time it plays. CostOf totals frames,
 * display losses and play time from the commands, WithinRecordedCost judges the losses, and
 * ReplayCostBound::Frame checks processor time as frames go by. Both bounds are a fixed allowance
 * plus a share that grows with play time.
 */
#include "replay/replay_cost.h"

#include <cstdio>

namespace replay {

RecordedCost CostOf(const std::vector<Command>& commands, uint32_t firstTick) {
    RecordedCost cost;
    uint32_t last = firstTick;
    for (const Command& c : commands) {
        if (c.type == CommandType::LoseSurfaces) {
            ++cost.displayLosses;
        } else if (c.type == CommandType::Frame) {
            ++cost.frames;
            cost.playMs += PlayedMs(c.tick - last);
            last = c.tick;
        } else if (c.type == CommandType::FrameRun && c.run.count > 0) {
            // The tick is that of the run's first frame: 3 frames from 1000 with delta 16 add the
            // gap before 1000 and two of 16, leaving `last` at 1032.
            cost.frames += c.run.count;
            cost.playMs += PlayedMs(c.tick - last) +
                           static_cast<uint64_t>(c.run.count - 1) * PlayedMs(c.run.delta);
            // The clock wraps as the game's does.
            last = c.tick + c.run.delta * static_cast<uint32_t>(c.run.count - 1);
        }
    }
    return cost;
}

bool WithinRecordedCost(const RecordedCost& cost, char* why, size_t size) {
    const int64_t most =
        MOST_DISPLAY_LOSSES + static_cast<int64_t>(cost.playMs / PLAY_MS_PER_DISPLAY_LOSS);
    if (cost.displayLosses <= most) return true;
    std::snprintf(why, size,
                  "%lld display losses in %llu ms of play (a real game makes at most %lld)",
                  static_cast<long long>(cost.displayLosses),
                  static_cast<unsigned long long>(cost.playMs), static_cast<long long>(most));
    return false;
}

bool ReplayCostBound::Frame(uint32_t gapMs, double cpuMs, char* why, size_t size) {
    playMs_ += PlayedMs(gapMs);
    // A negative reading skips the check, but its play time is already added and counts in later
    // ones.
    if (cpuMs < 0.0) return true;
    const double allowed =
        COST_BASE_MS + COST_MS_PER_PLAY_SECOND * static_cast<double>(playMs_) / 1000.0;
    const double used = cpuMs - startMs_;
    if (used <= allowed) return true;
    std::snprintf(why, size,
                  "the replay used %.0f ms of processor time for %llu ms of play (at most %.0f)",
                  used, static_cast<unsigned long long>(playMs_), allowed);
    return false;
}

}  // namespace replay
