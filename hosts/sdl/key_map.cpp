#include "hosts/sdl/key_map.h"

namespace sdlhost {
namespace {

namespace key = host::key;

struct KeyRow {
    SDL_Keycode key;
    uint32_t code;
};

constexpr KeyRow kKeys[] = {
    {SDLK_BACKSPACE, key::kBackspace},
    {SDLK_TAB, key::kTab},
    {SDLK_RETURN, key::kEnter},
    {SDLK_KP_ENTER, key::kEnter},
    {SDLK_RETURN2, key::kEnter},
    {SDLK_PAUSE, key::kPause},
    {SDLK_CAPSLOCK, key::kCapsLock},
    {SDLK_ESCAPE, key::kEscape},
    {SDLK_SPACE, key::kSpace},
    {SDLK_PAGEUP, key::kPageUp},
    {SDLK_PAGEDOWN, key::kPageDown},
    {SDLK_END, key::kEnd},
    {SDLK_HOME, key::kHome},
    {SDLK_LEFT, key::kLeft},
    {SDLK_UP, key::kUp},
    {SDLK_RIGHT, key::kRight},
    {SDLK_DOWN, key::kDown},
    {SDLK_PRINTSCREEN, key::kPrintScreen},
    {SDLK_INSERT, key::kInsert},
    {SDLK_DELETE, key::kDelete},
    {SDLK_LSHIFT, key::kShift},
    {SDLK_RSHIFT, key::kShift},
    {SDLK_LCTRL, key::kControl},
    {SDLK_RCTRL, key::kControl},
    {SDLK_LALT, key::kAlt},
    {SDLK_RALT, key::kAlt},
    {SDLK_LGUI, key::kLeftWindows},
    {SDLK_RGUI, key::kRightWindows},
    {SDLK_APPLICATION, key::kApplications},
    {SDLK_KP_0, key::kNumpad0},
    {SDLK_KP_1, key::kNumpad0 + 1},
    {SDLK_KP_2, key::kNumpad0 + 2},
    {SDLK_KP_3, key::kNumpad0 + 3},
    {SDLK_KP_4, key::kNumpad0 + 4},
    {SDLK_KP_5, key::kNumpad0 + 5},
    {SDLK_KP_6, key::kNumpad0 + 6},
    {SDLK_KP_7, key::kNumpad0 + 7},
    {SDLK_KP_8, key::kNumpad0 + 8},
    {SDLK_KP_9, key::kNumpad0 + 9},
    {SDLK_KP_MULTIPLY, key::kMultiply},
    {SDLK_KP_PLUS, key::kAdd},
    {SDLK_KP_MINUS, key::kSubtract},
    {SDLK_KP_PERIOD, key::kDecimal},
    {SDLK_KP_DIVIDE, key::kDivide},
    {SDLK_NUMLOCKCLEAR, key::kNumLock},
    {SDLK_SCROLLLOCK, key::kScrollLock},
};

}  // namespace

uint32_t VirtualKeyFor(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return host::key::kF1 + static_cast<uint32_t>(key - SDLK_F1);
    for (const KeyRow& row : kKeys) {
        if (row.key == key) return row.code;
    }
    // A layout without Latin letters puts characters of its own on the letter
    // keys; Win32 gives those keys the letter codes by their position.
    const bool nonLatinCharacter = key > 0x7F && (key & SDLK_SCANCODE_MASK) == 0;
    if (!nonLatinCharacter) return 0;
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<uint32_t>('A' + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<uint32_t>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return '0';
    return 0;
}

}  // namespace sdlhost
