#pragma once
// The host boundary: the place to start when bringing ZORVA to a new host.
//
// A host is a folder under hosts/ with the same shape as the others:
//   hosts/sdl/       the `zorva` executable on Linux (SDL2)
//   hosts/windows/   the Windows executables (Win32, cross-built)
//   hosts/web/       the page (Emscripten)
//   hosts/headless/  `zorva-headless`: the driver, tests and benchmarks
// Each has its CMakeLists.txt, which defines its executable, and its entry
// point in main.cpp. A host
//   1. provides every function of the first half of this header (the
//      executable links exactly one host's definitions),
//   2. hands its input to the game through the second half (the key codes
//      it posts are in platform/host_keys.h), and
//   3. runs the game through app/program.h, its one door into the game:
//      program::Start, then program::RunBlocking (or program::Turn once per
//      display frame), then program::Shutdown.
// Plain types only, so that a host which includes its system's own headers
// can include this one too; the game's own Win32 names live apart in
// platform/win32/ and never reach a host.

#include <cstddef>
#include <cstdint>

namespace host {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct Rgb {
    uint8_t r, g, b;
};

// ---------------------------------------------------------------------------
// What every host provides
// ---------------------------------------------------------------------------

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

// Audio output: the host pulls interleaved signed 16-bit stereo frames from
// the callback. OpenAudio returns false when there is no device. A null
// `stereo` asks the callback to move the stream on by `frames` frames
// without writing them (the headless host's long clock moves).
using AudioCallback = void (*)(void* user, int16_t* stereo, int frames);
bool OpenAudio(int sampleRate, AudioCallback callback, void* user);
void LockAudio();
void UnlockAudio();
void CloseAudio();
// False when nothing the callback makes will ever be heard or kept, from the
// start of the program to its end (a replay that only checks a recording):
// the mixer then only moves its voices on, at a cost that does not grow with
// the length of the sound.
bool AudioHeard();
// A host that queues mixed frames ahead of its output may take back frames
// not yet played, so that a sound the game starts is mixed near the head
// of the queue: `takeBack(user, frames)` (the user of OpenAudio) goes back
// over at most `frames` of the frames mixed last and returns how many it
// went back; the callback then writes them again. Offered once the output
// is open; true when the host will use it.
using AudioTakeBack = int (*)(void* user, int frames);
bool OfferAudioTakeBack(AudioTakeBack takeBack);

// The small fixed-size files the game keeps in the current directory, read
// and written whole. Neither reports anything to the player.
//
// Reads up to `size` bytes from the start of the file over `image`; bytes the
// file does not hold stay as they were. Returns the count read; 0 when the
// file cannot be opened or read, or is not a regular file (a pipe, device or
// directory of that name is never waited on).
size_t ReadFileStart(const char* name, void* image, size_t size);

// Replaces the file with exactly these bytes. They go to a new temporary
// file beside it first, created under a name of its own (never through an
// existing file or link), flushed to the disk and renamed over the old file
// only when every byte was written; the directory is flushed after the
// rename. On any failure the temporary file is removed and the old file stays
// as it was. Temporary files left by a save that was killed are removed by
// the next one. Returns false on failure.
bool SaveFileImage(const char* name, const void* image, size_t size);

// ---------------------------------------------------------------------------
// What a host calls: its input, turned into the messages the game expects
// ---------------------------------------------------------------------------

// Where the 640 x 480 frame sits in a window, in the window's pixels.
struct FrameRect {
    int x, y, w, h;
};

// The frame in a window of this size: whole-number scale when the window
// holds at least twice the screen (every game pixel the same size), below
// that as large as the aspect ratio allows; centred, bars around it.
FrameRect FitFrame(int windowWidth, int windowHeight);

// The largest frame of the screen's shape in an area of the window, at any
// scale, centred in it: for a touch screen, where the picture is to be as
// large as the area allows.
FrameRect FitFrameLargest(int areaX, int areaY, int areaWidth, int areaHeight);

// The host tells the size of the window's drawing area whenever it changes;
// mouse positions are read against the frame that fits it.
void SetWindowArea(int width, int height);
// Or the host placed the frame itself (FitFrameLargest beside its own
// controls); mouse positions are read against that frame.
void PlaceFrame(const FrameRect& frame);
FrameRect CurrentFrameRect();

// A window position as a screen position, clamped onto the screen: the game
// only ever sees positions on it, also over the bars.
struct ScreenPoint {
    int x, y;
};
ScreenPoint WindowToScreen(const FrameRect& frame, int windowX, int windowY);

enum class MouseButton { Left, Right };

// The mouse moved. Moves that follow each other without anything between
// them count only by their last position.
void PostMouseMove(int windowX, int windowY);
// A press: the position first, then the button.
void PostMouseButton(MouseButton button, int windowX, int windowY);
// The same for a position already on the screen (a controller's
// crosshair): no window or frame is in between.
void PostScreenMove(int x, int y);
void PostScreenButton(MouseButton button, int x, int y);
// A key went down (repeats included), by its virtual-key code.
void PostKey(uint32_t virtualKey);
// A typed character as one byte. Backspace, Enter and Escape are dropped
// here: the game's TranslateMessage makes them from the key.
void PostChar(uint8_t byte);
// Focus, minimise and restore, page visibility: only changes reach the game.
// The window is active once it is shown.
void PostActivation(bool active);
// The user or the system asks the program to close.
void PostClose();

// ---------------------------------------------------------------------------
// What a host calls besides its input (platform/host_calls.cpp)
// ---------------------------------------------------------------------------

// The host took the display's memory away (a renderer that lost its
// textures): the game's surfaces are marked lost, as a recording keeps it.
void ReportDisplayLoss();

// While a replay keeps the game's files in memory (a watched recording),
// a host's ReadFileStart and SaveFileImage serve them from there, as these
// two do, instead of its own storage.
bool FilesInMemory();
size_t ReadFileInMemory(const char* name, void* image, size_t size);
bool SaveFileInMemory(const char* name, const void* image, size_t size);

}  // namespace host
