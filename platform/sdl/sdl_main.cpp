// The zorva executable's entry point on SDL hosts: the game's start, its
// turns in the blocking loop and its end, then the host torn down before
// the process's exit handlers run.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>

#include "app/game_main.h"
#include "platform/backend.h"
#include "platform/sdl/start_problem.h"

namespace {

// A start that failed ends with this code. The game itself reports 0 for
// every end; a failed start passed on as 0 would look like success to the
// launcher and to scripts, with nothing shown where there is no display.
constexpr int kStartFailed = 1;

int RunGame() {
    if (!GameStart()) {
        const int code = GameEnd();
        const char* reason = sdlhost::StartProblem();
        std::fprintf(stderr, "zorva: the game could not start: %s\n",
                     reason ? reason : "the start-up steps failed");
        return code != 0 ? code : kStartFailed;
    }
    for (;;) {
        const TurnResult turn = GameTurn(true);
        if (turn == TurnResult::Quit) break;
        if (turn == TurnResult::Frame) backend::PaceFrame();
    }
    return GameEnd();
}

}  // namespace

int main() {
    const int code = RunGame();
    // The audio thread calls into the game's mixer; it must stop before the
    // mixer's statics are destroyed.
    backend::CloseAudio();
    SDL_Quit();
    return code;
}
