// A recording played against the real game, as --verify plays it: any
// bytes that read as a recording are acted out, frame by frame with the
// recorded clock, on the headless back end with its sound mixed. Each must
// end within the fuzzer's time and memory bounds (tools/fuzz.sh sets
// -timeout and -rss_limit_mb): a few lines that cost hours, as a clock that
// goes back and wraps round by 49.7 days once did in the sound, show as a
// timeout.
//
// The game starts once per process, as it does in the driver; every input
// plays on from where the one before left it. Commands that would end the
// game (quit, and F12, which closes its window) are left out, so that it
// lives on for the next input. Its files stay in memory, as in a replay.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/program.h"
#include "fuzz/fuzz_input.h"
#include "platform/headless/headless.h"
#include "platform/host.h"
#include "platform/memory_files.h"
#include "platform/win32/win32.h"
#include "replay/recorded_input.h"
#include "replay/replay.h"
#include "replay/script.h"

namespace {

struct Feed {
    const std::vector<Command>* commands = nullptr;
    size_t next = 0;
};
Feed g_feed;

bool EndsTheGame(const Command& c) {
    return c.type == CommandType::Quit ||
           (c.type == CommandType::Key && c.a == static_cast<int64_t>(VK_F12));
}

// The driver's idle hook for a recording: input is posted and served
// before the next command, and a frame runs at each recorded clock reading.
void FeedRecording(void*) {
    Feed& f = g_feed;
    while (f.commands && f.next < f.commands->size()) {
        const Command& c = (*f.commands)[f.next++];
        if (EndsTheGame(c)) continue;
        const InputAct act = ActOutInput(c);
        if (act == InputAct::Posted) return;
        if (act == InputAct::Done) continue;
        if (c.type == CommandType::Frame) {
            headless::AdvanceTicks(static_cast<uint32_t>(c.a) - host::Ticks());
            return;
        }
    }
}

bool g_started = false;
bool g_ended = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::EnterScratchFolder(argc, argv);
    platform::UseMemoryFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Command> commands;
    int errorLine = 0;
    std::string reason;
    ReplayPlan plan;
    if (!ParseScript(text, &commands, &errorLine, &reason) ||
        !PlanReplay(commands, &plan, &errorLine, &reason))
        return 0;
    if (!g_started) {
        g_started = true;
        if (!LayOutInMemory(plan, &reason)) return 0;
        headless::SetTicks(plan.hasFrame ? plan.firstFrame : 1000000);
        headless::SetIdleHook(FeedRecording, nullptr);
        g_ended = !program::Start();
    }
    if (g_ended) return 0;
    g_feed.commands = &commands;
    g_feed.next = 0;
    while (g_feed.next < commands.size()) {
        if (program::Turn(false) == program::TurnResult::Quit) {
            program::Shutdown();
            g_ended = true;
            break;
        }
    }
    g_feed.commands = nullptr;
    return 0;
}
