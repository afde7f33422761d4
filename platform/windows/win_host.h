#pragma once
// What the parts of the Windows host share. Only files of this folder
// include it: it brings in the system's own <windows.h>.

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace winhost {

// The game's window, or null before it is made and after it is gone.
HWND Window();

// Paints the last frame shown, with its bars, into the window's client area.
void PaintFrame(HDC dc);

// Refresh rate of the window's monitor in hertz (60 where it tells none).
int RefreshRate();

// Gives back what the host took from the system, after the game's own
// shutdown: the window class and the timer resolution.
void Shutdown();

// The parts' own shutdown steps, for Shutdown.
void ShutdownWindow();
void ShutdownPacing();

}  // namespace winhost
