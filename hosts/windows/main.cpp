// The Windows host's entry point: the recording of the session (or the
// replay of a recorded one), the game's start, its turns in the blocking
// loop and its shutdown, then what the host took from the system given
// back.

#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "hosts/window_replay.h"
#include "hosts/windows/win_host.h"
#include "replay/recording_writer.h"
#include "replay/session_recording.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: zorva [--no-record | --replay RECORDING]\n");
    return 2;
}

// The game's start, its turns in the blocking loop and its shutdown; a
// recorded session keeps its recording once the game is up. Returns the
// exit code; `*started` tells whether the game came up.
int RunGame(bool record, bool* started) {
    *started = program::Start();
    if (*started) {
        if (record)
            replay::KeepSessionRecording("zorva", replay::kRecordingsFolder, program::Highscores());
        program::RunBlocking();
    }
    return program::Shutdown();
}

// A replay is not recorded (hosts/window_replay.h).
int RunReplayedGame(bool* started) { return RunGame(false, started); }

constexpr WindowReplayHost kReplayHost{winhost::PaceReplayFrame, winhost::KeepAudioClosed,
                                       RunReplayedGame};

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
    if (replayPath) {
        const int code = ReplayInWindow(replayPath, kReplayHost);
        winhost::CloseHost();
        return code;
    }
    // Every session is recorded into recordings\ beside the game's files;
    // until the game has started, into a temporary file the system removes.
    if (record && !replay::StartRecordingAside(winhost::OpenScratchFile()))
        replay::SayNotRecorded("zorva", replay::kRecordingsFolder);
    bool started = false;
    const int code = RunGame(record, &started);
    // The recording stays open for the files the game saves at its
    // shutdown, and ends with them; a game that never came up leaves none.
    if (started)
        replay::StopRecording();
    else
        replay::DiscardRecording();
    winhost::CloseHost();
    return code;
}
