#pragma once
// What the parts of the Windows host share. Only files of this folder
// include it: it brings in the system's own <windows.h>.

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace winhost {

// The game's window, or null before it is made and after it is gone.
HWND Window();

// Paints the last frame shown, with its bars, into the window's client area.
void PaintFrame(HDC dc);

// Refresh rate of the window's monitor in hertz (60 where it tells none).
int RefreshRate();

// Gives back what the host took from the system, after the game's own
// shutdown: the window class and the timer resolution.
void CloseHost();

// Sleeps and waits to the millisecond from now on, until CloseHost (the
// system's timer resolution, set once for the presenter and the replay).
void UseFineTimer();

// A new temporary file, open for writing and reading, that the system
// removes when it is closed or the process ends; null when there is none.
std::FILE* OpenScratchFile();

// Translates and dispatches the window's waiting messages.
void ServeWindowMessages();

// Watching a recording in the window (hosts/window_replay.h): the replay
// runner's frame pacer (replay_pacer.cpp), `player` being the
// RecordingPlayer. It waits until the frame's recorded time has come,
// serving the window's messages.
void PaceReplayFrame(uint32_t gapMs, void* player);
// A recording made without a sound device replays without one.
void KeepAudioClosed();

// The parts' own shutdown steps, for CloseHost.
void ShutdownWindow();
void ShutdownReplay();

}  // namespace winhost
