// The zorva executable's entry point on SDL hosts: the game's own WinMain,
// then the host torn down before the process's exit handlers run.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "app/win_main.h"
#include "platform/backend.h"

int main() {
    const int code = WinMain();
    // The audio thread calls into the game's mixer; it must stop before the
    // mixer's statics are destroyed.
    backend::CloseAudio();
    SDL_Quit();
    return code;
}
