#pragma once
// The player's input: keys, typed characters, mouse movement and buttons.
// Handlers never advance time and draw nothing into the frame being built;
// they change the game's records and the next frame shows the result. The
// one drawing is a shot's bullet hole, stamped into the background picture
// (in ShowShotOutcome, after the shot is resolved), where it stays.

#include "platform/win32/win32.h"

void OnKeyDown(HWND hwnd, WPARAM key);
void OnChar(WPARAM code);
void OnMouseMove(LPARAM position);
void OnLeftButtonDown(HWND hwnd, LPARAM position);
void OnRightButtonDown();

// Applies one typed character to a name buffer of at most maxLength
// characters: Backspace removes, letters of the font are kept (lower case
// made upper case), everything else is dropped. Every call clicks.
void EditPlayerName(char* name, signed char character, int maxLength);
