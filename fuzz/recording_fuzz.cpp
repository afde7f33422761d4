// A recording is a text a player may edit or share: reading any bytes as a
// script and then as a recording must end in an answer (a plan or a line
// with a reason), never a crash, a hang or a read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/recording_limits.h"
#include "replay/recording_lines.h"
#include "replay/replay.h"
#include "replay/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Command> commands;
    int errorLine = 0;
    std::string reason;
    ReplayPlan plan;
    if (ParseScript(text, &commands, &errorLine, &reason))
        PlanReplay(commands, &plan, &errorLine, &reason);
    // And as a recording of either version, its frame lines unfolded.
    commands.clear();
    if (ParseRecording(text, &commands, &errorLine, &reason, kRecordingLimits.frames)) {
        ReplayPlan recorded;
        PlanReplay(commands, &recorded, &errorLine, &reason);
    }
    return 0;
}
