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

class RecordingPlayer;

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

// A new temporary file, open for writing and reading, that the system
// removes when it is closed or the process ends; null when there is none.
std::FILE* OpenScratchFile();

// Translates and dispatches the window's waiting messages.
void ServeWindowMessages();

// Watching a recording in the window (see window_replay.cpp): from now on
// the game plays what the player steps through (it must outlive the
// replay); `firstTick` is the clock before the first frame.
void StartReplay(RecordingPlayer* player, uint32_t firstTick);
bool Replaying();
// True once Escape or closing the window stopped the replay early.
bool ReplayStopped();
// True while the recording may still give steps.
bool ReplayFeeding();
// The clock the game reads while replaying, and one step of the
// recording, which may wait for a frame's time (serving messages
// meanwhile).
uint32_t ReplayTicks();
void StepReplay();
// True when a window message is the replay's to take: the player's input
// never reaches the game, Escape and closing the window stop the replay.
bool ReplayTakesMessage(UINT message, WPARAM wParam);
// A recording made without a sound device replays without one.
void KeepAudioClosed();

// The parts' own shutdown steps, for Shutdown.
void ShutdownWindow();
void ShutdownPacing();
void ShutdownReplay();

}  // namespace winhost
