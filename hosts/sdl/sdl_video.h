#pragma once
// Shared between the SDL back end's files: the window and the renderer's
// recovery after the device lost its textures.

#include <SDL.h>

#include <cstdint>

namespace sdlhost {

// The game's window, or null when it is not open.
SDL_Window* GameWindow();

// The renderer lost its textures: make the frame texture anew.
void RecreateFrameTexture();

// The window changed size: choose the picture's scale again.
void UpdateScaling();

// A window event that concerns the picture: a new size scales it anew, an
// exposed window has the next frame drawn even if nothing changed.
void OnPictureEvent(const SDL_WindowEvent& e);

// Makes sure the video subsystem runs; false when the host has no display.
bool InitVideo();

// The monotonic clock the frame waits use, in ns, and a sleep until a time
// on it.
uint64_t MonotonicNs();
void SleepUntil(uint64_t deadlineNs);

// Serves host events until the deadline (a monotonic time in ns, read by
// nowNs) or until a press arrives, whichever is first (sdl_events.cpp).
// True when a press ended the wait.
bool WaitForFrameTime(uint64_t deadlineNs, uint64_t (*nowNs)());

}  // namespace sdlhost
