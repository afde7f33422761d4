#pragma once
// Which of SDL's video drivers the game may run on. The offscreen and dummy
// drivers show nothing: SDL falls back to the offscreen one where there is
// no X11 or Wayland session, and the game would then run unseen until
// killed. They are used only when asked for by name in SDL_VIDEODRIVER.

namespace sdlhost {

// True when `driver` (SDL_GetCurrentVideoDriver) shows a picture, or was
// named in `requested` (the SDL_VIDEODRIVER list, comma-separated, or null).
bool VideoDriverAllowed(const char* driver, const char* requested);

}  // namespace sdlhost
