#pragma once
// The Win32 virtual-key code for a key the host reports, as the game's
// WM_KEYDOWN handling expects it.

#include <SDL_keyboard.h>

#include "platform/win32/win32.h"

namespace sdlhost {

// 0 for keys without a code here; those are not posted. Letters and digits
// follow the keyboard layout where it has Latin letters, and the key's
// position where it has other letters, as Win32 layouts do.
WPARAM VirtualKeyFor(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace sdlhost
