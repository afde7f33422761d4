// The zorva executable's entry point on SDL hosts: the recording of the
// session (or the replay of a recorded one), the game's start, its turns in
// the blocking loop and its end, then the host torn down before the
// process's exit handlers run.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "platform/backend.h"
#include "platform/recorder.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_replay.h"
#include "platform/sdl/start_problem.h"
#include "replay/replay.h"

namespace {

constexpr const char* kRecordingsFolder = "recordings";

// A start that failed ends with this code. The game itself reports 0 for
// every end; a failed start passed on as 0 would look like success to the
// launcher and to scripts, with nothing shown where there is no display.
constexpr int kStartFailed = 1;

int Usage() {
    std::fprintf(stderr, "usage: zorva [--no-record | --replay RECORDING]\n");
    return 2;
}

bool g_started = false;  // the game came up and ran its turns

int RunGame() {
    g_started = GameStart();
    if (!g_started) {
        const int code = GameEnd();
        const char* reason = sdlhost::StartProblem();
        std::fprintf(stderr, "zorva: the game could not start: %s\n",
                     reason ? reason : "the start-up steps failed");
        return code != 0 ? code : kStartFailed;
    }
    return RunTurnsUntilQuit();
}

// A replay: the recording and where it plays.
struct WindowReplay {
    std::vector<Command> commands;
    ReplayPlan plan;
    std::string scratch;
};
WindowReplay g_replay;

// Runs after the game's own exit handlers, which save its files into the
// scratch folder: a replay that was not stopped says whether it wrote what
// the recorded game wrote, then the folder goes.
void FinishWindowReplay() {
    if (g_started && !sdlhost::ReplayStopped()) VerifyWrittenFiles(g_replay.plan, stdout);
    std::fflush(stdout);
    RemoveScratchFolder(g_replay.scratch);
}

// Plays a recording in the window at the pace it was recorded. The game
// runs in a fresh scratch folder holding the recorded start-up files, so a
// replay's highscore list never reaches the player's own files, and the
// replay itself is not recorded.
int ReplayInWindow(const char* path) {
    std::string error;
    if (!LoadRecording(path, &g_replay.commands, &g_replay.plan, &error)) {
        std::fprintf(stderr, "zorva: %s\n", error.c_str());
        return 2;
    }
    if (g_replay.plan.build != platform::BuildIdentity())
        std::fprintf(stderr, "zorva: warning: recorded with \"%s\", replayed with \"%s\"\n",
                     g_replay.plan.build.c_str(), platform::BuildIdentity());
    if (!EnterScratchFolder(g_replay.plan, &g_replay.scratch, &error)) {
        std::fprintf(stderr, "zorva: %s\n", error.c_str());
        RemoveScratchFolder(g_replay.scratch);
        return 2;
    }
    // Registered before the game registers its own: runs after them.
    std::atexit(FinishWindowReplay);
    if (!g_replay.plan.soundDevice) sdlhost::KeepAudioClosed();
    static RecordingPlayer player(g_replay.commands);
    sdlhost::StartReplay(&player, g_replay.plan.firstFrame);
    return RunGame();
}

int CloseHost(int code) {
    // The audio thread calls into the game's mixer; it must stop before the
    // mixer's statics are destroyed.
    backend::CloseAudio();
    SDL_Quit();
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
    if (replayPath) return CloseHost(ReplayInWindow(replayPath));
    // Every session is recorded beside the game's own files, so that it can
    // be watched again and its score checked. A folder that cannot be
    // written costs the recording, never the game.
    if (record) {
        char path[512];
        if (!platform::StartRecordingIn(kRecordingsFolder, path, sizeof path))
            std::fprintf(stderr, "zorva: this session is not recorded (cannot write %s/)\n",
                         kRecordingsFolder);
    }
    // The recording stays open for the files the game saves in its exit
    // handlers; every line is already on the disk, and the stream is closed
    // with the process.
    return CloseHost(RunGame());
}
