#pragma once
// What the page's keyboard events mean to the game: the key code of a key,
// the keys the page keeps from the browser, and typed characters as bytes.

#include <cstdint>

namespace webhost {

// The browser takes F1, F11, F12 and Escape for itself (help, full screen,
// developer tools, leaving full screen), so each of their game functions has
// a second key that reaches a page: Insert for F1, Home for F11, End for F12
// and Delete for Escape. The page lists them.
struct SecondKey {
    const char* code;  // KeyboardEvent.code of the second key
    uint32_t gameKey;  // the game's key it stands for
};
extern const SecondKey kSecondKeys[4];

// The game's key code for a key of the page, by its KeyboardEvent.code and
// its legacy keyCode (which for letters, digits and F keys is already the
// game's code); 0 for a key the game cannot be given.
uint32_t GameKeyFor(const char* code, uint32_t keyCode);

// Keys whose browser action would take the page away from the game or type
// nowhere (help and the other F keys, Backspace going back, Tab moving the
// focus, arrows scrolling): their default action is suppressed. Character keys, Space
// among them, keep theirs, or the browser would not deliver the character.
bool PageKeepsKey(uint32_t gameKey);

// A typed character as the one byte the game reads: its Latin-1 code, or
// -1 for characters outside Latin-1 and for control characters the keys
// already give (Backspace, Enter, Escape arrive as keys).
int TypedByte(uint32_t charCode);

}  // namespace webhost
