#pragma once
// The game's key code (platform/host_keys.h) for a key SDL reports.

#include <SDL_keyboard.h>

#include <cstdint>

#include "platform/host_keys.h"

namespace sdlhost {

// 0 for keys without a code here; those are not posted. Letters and digits
// follow the keyboard layout where it has Latin letters, and the key's
// position where it has other letters, as Win32 layouts do.
uint32_t VirtualKeyFor(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace sdlhost
