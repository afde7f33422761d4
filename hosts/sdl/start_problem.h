#pragma once
// Why the game could not start, for the one line the SDL host prints to
// standard error before it exits with a failure code.

namespace sdlhost {

// Keeps the first reason given: `what` and, when given, SDL's own words.
void NoteStartProblem(const char* what, const char* sdlError);
// The reason kept, or null.
const char* StartProblem();

}  // namespace sdlhost
