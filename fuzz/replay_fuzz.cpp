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
#include "hosts/headless/headless.h"
#include "platform/files/memory_files.h"
#include "platform/win32/win32.h"
#include "replay/recording_lines.h"
#include "replay/recording_player.h"
#include "replay/replay_plan.h"
#include "replay/scratch_folder.h"
#include "replay/script.h"

namespace {

// Each frame is a turn of the real game: a recording longer than this
// is cut here, so that one input stays within the fuzzer's time bound
// for its own sake; the clock's jumps cost nothing by themselves.
constexpr int64_t kMostFrames = 4000;

bool EndsTheGame(const replay::Command& c) {
    return c.type == replay::CommandType::Quit ||
           (c.type == replay::CommandType::Key && c.key == VK_F12);
}

void AdvanceByGap(uint32_t gapMs, void*) { headless::AdvanceTicks(gapMs); }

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
    std::vector<replay::Command> commands;
    int errorLine = 0;
    std::string reason;
    replay::ReplayPlan plan;
    if (!replay::ParseRecording(text, &commands, &errorLine, &reason, kMostFrames) ||
        !replay::PlanReplay(commands, &plan, &errorLine, &reason))
        return 0;
    std::vector<replay::Command> kept;
    for (const replay::Command& c : commands)
        if (!EndsTheGame(c)) kept.push_back(c);
    if (!g_started) {
        g_started = true;
        if (!replay::LayOutInMemory(plan, &reason)) return 0;
        headless::SetTicks(plan.hasFrame ? plan.firstFrame : 1000000);
        g_ended = !program::Start();
    }
    if (g_ended) return 0;
    // The driver's replay runner, on the game's taps; each input plays on
    // from the clock the one before left.
    replay::RecordingPlayer player(kept, host::Ticks(), AdvanceByGap, nullptr);
    player.KeepGameAtEnd();
    player.Begin();
    while (!player.Done()) {
        if (program::Turn(false) == program::TurnResult::Quit) {
            program::Shutdown();
            g_ended = true;
            break;
        }
    }
    player.Finish();
    return 0;
}
