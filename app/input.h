#pragma once
// The player's input: keys, typed characters, mouse movement and buttons.
// Handlers never draw and never advance time; they change the game's records
// and the next frame shows the result.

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
