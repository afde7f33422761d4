// The zorva executable's entry point on SDL hosts: the recording of the
// session, the game's start, its turns in the blocking loop and its end,
// then the host torn down before the process's exit handlers run.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "app/game_main.h"
#include "platform/backend.h"
#include "platform/recorder.h"
#include "platform/sdl/start_problem.h"

namespace {

constexpr const char* kRecordingsFolder = "recordings";

// A start that failed ends with this code. The game itself reports 0 for
// every end; a failed start passed on as 0 would look like success to the
// launcher and to scripts, with nothing shown where there is no display.
constexpr int kStartFailed = 1;

int Usage() {
    std::fprintf(stderr, "usage: zorva [--no-record]\n");
    return 2;
}

int RunGame() {
    if (!GameStart()) {
        const int code = GameEnd();
        const char* reason = sdlhost::StartProblem();
        std::fprintf(stderr, "zorva: the game could not start: %s\n",
                     reason ? reason : "the start-up steps failed");
        return code != 0 ? code : kStartFailed;
    }
    return RunTurnsUntilQuit();
}

}  // namespace

int main(int argc, char** argv) {
    bool record = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-record") == 0)
            record = false;
        else
            return Usage();
    }
    // Every session is recorded beside the game's own files, so that it can
    // be watched again and its score checked. A folder that cannot be
    // written costs the recording, never the game.
    if (record) {
        char path[512];
        if (!platform::StartRecordingIn(kRecordingsFolder, path, sizeof path))
            std::fprintf(stderr, "zorva: this session is not recorded (cannot write %s/)\n",
                         kRecordingsFolder);
    }
    const int code = RunGame();
    // The audio thread calls into the game's mixer; it must stop before the
    // mixer's statics are destroyed.
    backend::CloseAudio();
    SDL_Quit();
    // The recording stays open for the files the game saves in its exit
    // handlers; every line is already on the disk, and the stream is closed
    // with the process.
    return code;
}
