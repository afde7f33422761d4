#pragma once
// The window procedure: the lifecycle messages of the window, and the input
// messages, which it hands to app/input.h.

#include "platform/win32/win32.h"

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Non-zero while the application is active and frames run: the wParam of
// the last WM_ACTIVATEAPP.
extern int32_t appActive;
