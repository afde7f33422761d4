#pragma once
// Game controllers through SDL's game controller API: plugged in or pulled
// out at any time, the first one connected plays; its state goes through
// hosts/pad_mapping.h to the game.

union SDL_Event;

namespace sdlhost {

// Opens the controller subsystem once the window's events run (a second
// call does nothing). Without it the game plays on without controllers.
void StartControllers();
// A controller was added or removed: picked up or let go.
void OnControllerDevice(const SDL_Event& e);
// Reads the playing controller and posts what it did since the last read.
void PollController();

}  // namespace sdlhost
