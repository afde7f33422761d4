#include "hosts/sdl/problem_box.h"

#include <SDL.h>

#include <cstdio>

namespace sdlhost {

int ShowProblemBox(const char* text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "ZORVA", text, nullptr) == 0) return 0;
    std::fprintf(stderr, "zorva: %s\n", text);
    return 1;
}

}  // namespace sdlhost
