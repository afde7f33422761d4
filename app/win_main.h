#pragma once
// Program entry: start-up, the message loop, and the window procedure.

#include "platform/win32.h"

// The process exit code (always 0).
int WinMain();

// Non-zero when the program is to run, 0 when it is to end.
int InitApplication(int cmdShow);

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Non-zero while the application is active and frames run.
extern int32_t appActive;
