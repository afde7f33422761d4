/*
 * Checks how sdlhost::VirtualKeyFor turns an SDL keycode and scancode into a Win32 virtual key
 * code. The rows of one table each become a test of their own, and a separate test walks the runs
 * A to Z and F1 to F12. Because a row sets keycode and scancode independently, it can show which
 * of the two decides: the keycode for Latin letters, the position for a letter of another script.
 */
#include "hosts/sdl/key_map.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/win32/win32.h"

namespace {

struct KeyCase {
    // Becomes the end of the gtest name, so it must be unique in the table and hold no spaces or
    // punctuation.
    const char* name;
    SDL_Keycode key;
    SDL_Scancode scancode;
    // The expected code; 0 means that the key has no mapping.
    WPARAM vk;
};

const KeyCase kCases[] = {
    // The keys the game reads.
    {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, VK_F1},
    {"F2", SDLK_F2, SDL_SCANCODE_F2, VK_F2},
    {"F8", SDLK_F8, SDL_SCANCODE_F8, VK_F8},
    {"F11", SDLK_F11, SDL_SCANCODE_F11, VK_F11},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, VK_F12},
    {"Return", SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
    {"KeypadEnter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
    // Letters and digits by the layout: on AZERTY the key at Q's place is A.
    {"AzertyA", SDLK_a, SDL_SCANCODE_Q, 'A'},
    {"Z", SDLK_z, SDL_SCANCODE_Z, 'Z'},
    {"Digit0", SDLK_0, SDL_SCANCODE_0, '0'},
    {"Digit9", SDLK_9, SDL_SCANCODE_9, '9'},
    {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
    {"Keypad7", SDLK_KP_7, SDL_SCANCODE_KP_7, 0x67},
    {"RightShift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0x10},
    // A non-Latin layout: the letter keys keep their codes by position.
    {"CyrillicEfAtA", 0x0444, SDL_SCANCODE_A, 'A'},
    {"CyrillicYaAtZ", 0x044F, SDL_SCANCODE_Z, 'Z'},
    // Punctuation is not a letter, wherever the key sits.
    {"QuoteAtQ", SDLK_QUOTE, SDL_SCANCODE_Q, 0},
    {"Semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0},
    {"F13", SDLK_F13, SDL_SCANCODE_F13, 0},
    {"Unknown", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
};

class VirtualKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTest, MapsToWin32Code) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(sdlhost::VirtualKeyFor(c.key, c.scancode), c.vk)
        << "key 0x" << std::hex << c.key << " scancode " << std::dec << c.scancode;
}

INSTANTIATE_TEST_SUITE_P(Keys, VirtualKeyTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<KeyCase>& c) {
                             return std::string(c.param.name);
                         });

TEST(VirtualKey, EveryLetterAndFunctionKeyInOrder) {
    // SDL's letter keycodes are the lowercase ASCII codes, so adding i walks the alphabet. The
    // unknown scancode shows that the keycode alone is enough.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(sdlhost::VirtualKeyFor(SDLK_a + i, SDL_SCANCODE_UNKNOWN),
                  static_cast<WPARAM>('A' + i));
    for (int i = 0; i < 12; ++i) {
        const SDL_Scancode scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i);
        // SDL builds the keycode of a key without a character from its scancode plus this mask
        // bit: F1 is scancode 0x3A, keycode 0x4000003A. The loop ends at F12 because SDL's F13
        // scancode does not follow on from it.
        const SDL_Keycode key = static_cast<SDL_Keycode>(scancode) | SDLK_SCANCODE_MASK;
        EXPECT_EQ(sdlhost::VirtualKeyFor(key, scancode), VK_F1 + i);
    }
}

}  // namespace
