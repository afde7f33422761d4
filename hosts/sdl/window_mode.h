#pragma once
// Full screen or a resizable window: chosen at start from the remembered
// setting, switched with Alt+Enter, remembered for the next start.

#include <SDL.h>

namespace sdlhost {

// True when the last start or switch asked for a window.
bool StartWindowed();
// The flags and the place the game's window is created with: the desktop
// for full screen, a whole multiple of the screen, centred, for a window.
Uint32 WindowFlagsForStart();
SDL_Rect WindowRectForStart(const SDL_Rect& desktop);
// Puts the window into the mode, sizes a new window and saves the setting.
void SetWindowed(SDL_Window* window, bool windowed);

// Alt+Enter: switches the game's window and remembers the choice. True when
// the key was that combination (it then does not reach the game).
bool HandleWindowModeKey(const SDL_KeyboardEvent& key);

}  // namespace sdlhost
