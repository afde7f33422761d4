/*
 * Formats the first start-up problem into static storage, cut to 511 characters, so strings such
 * as SDL_GetError's need not outlive the call.
 */
#include "hosts/sdl/start_problem.h"

#include <cstdio>

namespace sdlhost {
namespace {

char g_problem[512];
bool g_noted = false;

}  // namespace

void NoteStartProblem(const char* what, const char* sdlError) {
    if (g_noted) return;
    g_noted = true;
    if (sdlError && *sdlError)
        std::snprintf(g_problem, sizeof g_problem, "%s (SDL: %s)", what, sdlError);
    else
        std::snprintf(g_problem, sizeof g_problem, "%s", what);
}

const char* StartProblem() { return g_noted ? g_problem : nullptr; }

}  // namespace sdlhost
