#pragma once
// `zorva --show-problem TEXT`: the launcher's way of telling a player who
// started the game from the desktop's menu why it could not start it. Only
// the host answers it; the game does not run.

namespace sdlhost {

// Shows `text` in SDL's simple message box (needing no SDL_Init and no
// game window) and waits until it is closed: 0. Where no box can be shown
// (no display), the text goes to standard error instead: 1.
int ShowProblemBox(const char* text);

}  // namespace sdlhost
