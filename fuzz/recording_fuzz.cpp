// A recording is a text a player may edit or share: reading any bytes as a
// script and then as a recording must end in an answer (a plan or a line
// with a reason), never a crash, a hang or a read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/recording_limits.h"
#include "replay/recording_lines.h"
#include "replay/replay_plan.h"
#include "replay/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<replay::Command> commands;
    int errorLine = 0;
    std::string reason;
    replay::ReplayPlan plan;
    if (replay::ParseScript(text, &commands, &errorLine, &reason))
        replay::PlanReplay(commands, &plan, &errorLine, &reason);
    // And as a recording of either version, its frame lines unfolded.
    commands.clear();
    if (replay::ParseRecording(text, &commands, &errorLine, &reason,
                               replay::kRecordingLimits.frames)) {
        replay::ReplayPlan recorded;
        replay::PlanReplay(commands, &recorded, &errorLine, &reason);
    }
    return 0;
}
