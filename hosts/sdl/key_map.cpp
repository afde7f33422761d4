#include "hosts/sdl/key_map.h"

namespace sdlhost {
namespace {

struct KeyRow {
    SDL_Keycode key;
    WPARAM vk;
};

// Win32 codes that have no name in win32.h are the documented values.
constexpr KeyRow kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, 0x09},          {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_RETURN2, VK_RETURN}, {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14},      {SDLK_ESCAPE, VK_ESCAPE},  {SDLK_SPACE, 0x20},
    {SDLK_PAGEUP, 0x21},        {SDLK_PAGEDOWN, 0x22},     {SDLK_END, 0x23},
    {SDLK_HOME, 0x24},          {SDLK_LEFT, 0x25},         {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},         {SDLK_DOWN, 0x28},         {SDLK_PRINTSCREEN, 0x2C},
    {SDLK_INSERT, 0x2D},        {SDLK_DELETE, 0x2E},       {SDLK_LSHIFT, 0x10},
    {SDLK_RSHIFT, 0x10},        {SDLK_LCTRL, 0x11},        {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12},          {SDLK_RALT, 0x12},         {SDLK_LGUI, 0x5B},
    {SDLK_RGUI, 0x5C},          {SDLK_APPLICATION, 0x5D},  {SDLK_KP_0, 0x60},
    {SDLK_KP_1, 0x61},          {SDLK_KP_2, 0x62},         {SDLK_KP_3, 0x63},
    {SDLK_KP_4, 0x64},          {SDLK_KP_5, 0x65},         {SDLK_KP_6, 0x66},
    {SDLK_KP_7, 0x67},          {SDLK_KP_8, 0x68},         {SDLK_KP_9, 0x69},
    {SDLK_KP_MULTIPLY, 0x6A},   {SDLK_KP_PLUS, 0x6B},      {SDLK_KP_MINUS, 0x6D},
    {SDLK_KP_PERIOD, 0x6E},     {SDLK_KP_DIVIDE, 0x6F},    {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91},
};

}  // namespace

WPARAM VirtualKeyFor(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<WPARAM>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WPARAM>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<WPARAM>(key - SDLK_F1);
    for (const KeyRow& row : kKeys) {
        if (row.key == key) return row.vk;
    }
    // A layout without Latin letters puts characters of its own on the letter
    // keys; Win32 gives those keys the letter codes by their position.
    const bool nonLatinCharacter = key > 0x7F && (key & SDLK_SCANCODE_MASK) == 0;
    if (!nonLatinCharacter) return 0;
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<WPARAM>('A' + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<WPARAM>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return '0';
    return 0;
}

}  // namespace sdlhost
