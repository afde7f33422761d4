#pragma once
// For the back ends: the one window messages are posted to.

#include "platform/win32.h"

namespace platform {

// The game's window, or null before it is created and after it is destroyed.
HWND MainWindow();

}  // namespace platform
