// Watching a recording in the page: the bytes the page fetched or was given
// are read with the same reader, limits and checks as a file on the desktop
// (replay/recording_load.h), the game's files are laid out in memory (the player's
// stored files are never read or written), and the one replay runner
// (replay/recording_player.h) plays it at its recorded pace, as
// `zorva --replay` does in the window. At its end the page gets the state
// the driver prints after `--replay` and the check of the written files.

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/host.h"
#include "hosts/web/web_host.h"
#include "replay/recording_player.h"
#include "replay/replay_pace.h"
#include "replay/recording_load.h"
#include "replay/scratch_folder.h"
#include "replay/written_files_check.h"

namespace {

std::vector<replay::Command> g_commands;
replay::ReplayPlan g_plan;
replay::RecordingPlayer* g_player = nullptr;
bool g_watching = false;
bool g_testMode = false;
replay::ReplayPace g_pace;  // on NowNs

uint64_t NowNs() { return static_cast<uint64_t>(emscripten_get_now() * 1e6); }

void PaceWatchFrame(uint32_t gapMs, void*) {
    webhost::AdvanceRecordedClock(gapMs);
    if (g_testMode) {
        webhost::AdvanceVirtualClock(
            gapMs < replay::ReplayPace::kLongestGapMs ? gapMs : replay::ReplayPace::kLongestGapMs);
        return;
    }
    g_pace.Next(NowNs(), gapMs);
}

// A line the game's report functions print, kept for the page.
char g_state[16384];
char g_verify[4096];

bool PrintInto(char* text, size_t size, bool (*print)(std::FILE*)) {
    text[0] = '\0';
    std::FILE* out = fmemopen(text, size - 1, "w");
    if (!out) return false;
    const bool ok = print(out);
    std::fclose(out);
    return ok;
}

}  // namespace

namespace webhost {

bool LoadWatch(const uint8_t* bytes, size_t size, bool testMode, char* reason, size_t reasonSize) {
    std::string error;
    std::string warning;
    std::FILE* in = size > 0 ? fmemopen(const_cast<uint8_t*>(bytes), size, "rb") : nullptr;
    bool ok = false;
    if (size == 0) {
        error = "the recording is empty";
    } else if (!in) {
        error = "the recording cannot be read";
    } else {
        ok = replay::ReadRecording(in, "the recording", &g_commands, &g_plan, &error, &warning) &&
             replay::LayOutInMemory(g_plan, &error);
    }
    if (in) std::fclose(in);
    if (!ok) {
        std::snprintf(reason, reasonSize, "%s", error.c_str());
        g_commands.clear();
        return false;
    }
    if (!warning.empty()) std::fprintf(stderr, "zorva: warning: %s\n", warning.c_str());
    g_testMode = testMode;
    return true;
}

void BeginWatch() {
    if (!g_plan.soundDevice) KeepAudioClosed();
    if (g_plan.hasFrame) UseRecordedClock(g_plan.firstFrame);
    g_player = new replay::RecordingPlayer(g_commands, g_plan.firstFrame, PaceWatchFrame, nullptr);
    g_player->Begin();
    g_watching = true;
}

bool Watching() { return g_watching; }

bool WatchFrameDue() { return g_testMode || NowNs() >= g_pace.DueNs(); }

void EndWatch() {
    if (!g_watching) return;
    g_player->Finish();
    const bool stopped = g_player->Stopped();
    PrintInto(g_state, sizeof g_state, [](std::FILE* out) {
        program::PrintState(out, PresentCount());
        return true;
    });
    if (!stopped)
        PrintInto(g_verify, sizeof g_verify,
                  [](std::FILE* out) { return replay::VerifyWrittenFiles(g_plan, out); });
    else
        g_verify[0] = '\0';
    zorva_web_watch_ended(g_state, g_verify, stopped ? 1 : 0);
}

}  // namespace webhost

extern "C" {

// The most bytes a recording may hold (replay/recording_limits.h): the page
// reads no more of a fetched or dropped one.
EMSCRIPTEN_KEEPALIVE double zorva_web_recording_limit() {
    return static_cast<double>(replay::kRecordingLimits.fileBytes);
}

// The page's close control: ends the watched game as Escape does.
EMSCRIPTEN_KEEPALIVE void zorva_web_watch_close() {
    if (g_watching) host::PostClose();
}

}  // extern "C"
