#pragma once
// What a host back end provides: sdl/ for the game on Linux, headless/ for
// tests, replays and benchmarks, and the native hosts of other systems; the
// executable picks one at link time. Everything else in platform/ and above
// is shared. Hosts hand their input to platform/host_events.h.

#include <cstddef>
#include <cstdint>

namespace backend {

struct Rgb {
    uint8_t r, g, b;
};

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Milliseconds since the machine started (or the virtual clock), wrapping.
uint32_t Ticks();

// Size of the desktop the full-screen window covers.
int DesktopWidth();
int DesktopHeight();

// The one window. OpenHostWindow creates it hidden; false when the host
// cannot. The icon is a device-independent bitmap as the resource registry
// hands it out (info header, colour table, rows; no file header), or null.
// The names keep clear of the host system's own window calls.
bool OpenHostWindow(const char* title, const uint8_t* iconBmp, size_t iconSize);
void ShowHostWindow();
void CloseHostWindow();
void SetCursorVisible(bool visible);

// Turns waiting host events into posted messages without blocking.
void PumpEvents();
// Blocks until the host has an event and turns it, and any others waiting,
// into posted messages. Returns at once if an event already waits.
void WaitEvents();

// Shows a 640 x 480 frame of palette indices through the palette. Returns
// as soon as the host took it.
void Present(const uint8_t* pixels, int pitch, const Rgb palette[256]);

// Called by a blocking loop after each frame: waits for the display's next
// refresh (or the time of one), so the loop does not spin.
void PaceFrame();

// Shows a message box with an OK button and waits until it is closed.
void ShowMessageBox(const char* caption, const char* text);

// Text for a debugger; the player sees nothing.
void DebugOutput(const char* text);

// Audio output: the back end pulls interleaved signed 16-bit stereo frames
// from the callback. OpenAudio returns false when there is no device.
using AudioCallback = void (*)(void* user, int16_t* stereo, int frames);
bool OpenAudio(int sampleRate, AudioCallback callback, void* user);
void LockAudio();
void UnlockAudio();
void CloseAudio();

}  // namespace backend
