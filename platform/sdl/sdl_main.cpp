// The zorva executable's entry point on SDL hosts: the recording of the
// session, the game's own WinMain, then the host torn down before the
// process's exit handlers run.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "app/win_main.h"
#include "platform/backend.h"
#include "platform/recorder.h"

namespace {

constexpr const char* kRecordingsFolder = "recordings";

int Usage() {
    std::fprintf(stderr, "usage: zorva [--no-record]\n");
    return 2;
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
    const int code = WinMain();
    // The audio thread calls into the game's mixer; it must stop before the
    // mixer's statics are destroyed.
    backend::CloseAudio();
    SDL_Quit();
    // The recording stays open for the files the game saves in its exit
    // handlers; every line is already on the disk, and the stream is closed
    // with the process.
    return code;
}
