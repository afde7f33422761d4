#pragma once
// For the back ends: the one window messages are posted to.

#include "platform/win32/win32.h"

namespace platform {

// The game's window, or null before it is created and after it is destroyed.
HWND MainWindow();

// Posts a message that came from outside the game (the host's input); a
// recording keeps it when the game takes it.
bool PostHostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// When the newest waiting message is a mouse move, gives it this position
// and returns true: moves with nothing between them merge, as the system's
// queue merges them.
bool ReplaceLastMouseMove(LPARAM position);

}  // namespace platform
