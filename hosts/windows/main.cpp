// The Windows host's entry point: the recording of the session (or the
// replay of a recorded one), the game's start, its turns in the blocking
// loop and its shutdown, then what the host took from the system given
// back.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "hosts/windows/win_host.h"
#include "replay/recording_player.h"
#include "replay/recording_writer.h"
#include "replay/recording_load.h"
#include "replay/scratch_folder.h"
#include "replay/written_files_check.h"
#include "replay/session_recording.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: zorva [--no-record | --replay RECORDING]\n");
    return 2;
}

// Plays a recording in the window at the pace it was recorded, in a fresh
// scratch folder holding the recorded start-up files, so the replay's
// files never reach the player's own; the replay is not recorded. Played
// to its end, it says whether it wrote what the recorded game wrote.
int ReplayInWindow(const char* path) {
    std::vector<replay::Command> commands;
    replay::ReplayPlan plan;
    std::string scratch;
    std::string error;
    if (!replay::LoadRecordingReportingProblems("zorva", path, &commands, &plan)) return 2;
    if (!replay::EnterScratchFolder(plan, &scratch, &error)) {
        std::fprintf(stderr, "zorva: %s\n", error.c_str());
        replay::RemoveScratchFolder(scratch);
        return 2;
    }
    if (!plan.soundDevice) winhost::KeepAudioClosed();
    replay::RecordingPlayer player(commands, plan.firstFrame, winhost::PaceReplayFrame, &player);
    player.Begin();
    const bool started = program::Start();
    if (started) program::RunBlocking();
    const int code = program::Shutdown();
    player.Finish();
    if (started && !player.Stopped()) replay::VerifyWrittenFiles(plan, stdout);
    std::fflush(stdout);
    replay::RemoveScratchFolder(scratch);
    winhost::Shutdown();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    bool record = true;
    const char* replayPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-record") == 0)
            record = false;
        else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc && !replayPath)
            replayPath = argv[++i];
        else
            return Usage();
    }
    if (replayPath) return ReplayInWindow(replayPath);
    // Every session is recorded into recordings\ beside the game's files;
    // until the game has started, into a temporary file the system removes.
    if (record && !replay::StartRecordingAside(winhost::OpenScratchFile()))
        replay::SayNotRecorded("zorva", replay::kRecordingsFolder);
    const bool started = program::Start();
    if (started) {
        if (record)
            replay::KeepSessionRecording("zorva", replay::kRecordingsFolder, program::Highscores());
        program::RunBlocking();
    }
    const int code = program::Shutdown();
    // The recording stays open for the files the game saves at its
    // shutdown, and ends with them; a game that never came up leaves none.
    if (started)
        replay::StopRecording();
    else
        replay::DiscardRecording();
    winhost::Shutdown();
    return code;
}
