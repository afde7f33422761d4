// A recording is a text a player may edit or share: reading any bytes as a
// script and then as a recording must end in an answer (a plan or a line
// with a reason), never a crash, a hang or a read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "replay/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Command> commands;
    int errorLine = 0;
    std::string reason;
    if (!ParseScript(text, &commands, &errorLine, &reason)) return 0;
    ReplayPlan plan;
    PlanReplay(commands, &plan, &errorLine, &reason);
    return 0;
}
