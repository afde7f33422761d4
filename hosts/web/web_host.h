#pragma once
// The page's side of the browser host: calls into the JavaScript of the page
// (web_library.js), and what the entry (main.cpp) tells the back end.

#include <cstddef>
#include <cstdint>

extern "C" {
// Puts rows [firstRow, firstRow + rowCount) of a 640 x 480 frame of RGBA
// pixels onto the canvas.
void zorva_web_present(const uint32_t* rgba, int firstRow, int rowCount);
// Places the canvas in the window: position and size in device pixels.
void zorva_web_place_canvas(int x, int y, int w, int h);
void zorva_web_set_cursor(int visible);
void zorva_web_message_box(const char* caption, const char* text);
void zorva_web_debug(const char* text);
// Opens the page's audio output at the rate; 0 when the page has none.
int zorva_web_audio_open(int sampleRate);
// Frames the output holds that have not been played yet.
int zorva_web_audio_buffered(void);
// Queues frames of interleaved 16-bit stereo; returns how many it took.
int zorva_web_audio_push(const int16_t* stereo, int frames);
void zorva_web_audio_close(void);
// 1 when frames queued and not yet played can be taken back (the shared
// ring; not when the frames went to the worklet as messages).
int zorva_web_audio_can_take_back(void);
// Moves the queue's end back by `frames`: they are written again.
void zorva_web_audio_take_back(int frames);
// The page's stored bytes of a file: copies at most `size` of them to
// `image` and returns the count, -1 when nothing is stored under the name.
int zorva_web_storage_read(const char* name, uint8_t* image, int size);
// Stores the bytes under the name; 0 when the page may not store them.
int zorva_web_storage_write(const char* name, const uint8_t* image, int size);
// The window's drawing area in device pixels.
int zorva_web_window_width(void);
int zorva_web_window_height(void);
double zorva_web_device_pixel_ratio(void);
// On a touch screen the page keeps bands for its own buttons: writes the
// area left for the picture (x, y, w, h in device pixels) and returns 1;
// 0 elsewhere, where the picture fits the whole window.
int zorva_web_picture_area(int* rect);
// On a desktop the page may show buttons beside the picture: writes the
// room they need (w, h in device pixels) and returns 1; 0 when none shows.
int zorva_web_aside_size(int* size);
// 1 while the page's name field (the touch keyboard's target) has the focus.
int zorva_web_name_field_focused(void);
// The first connected controller of the Gamepad API: writes its left stick
// (x, y, down positive) and triggers scaled to -32768..32767 and 0..32767,
// then the pressed buttons by the standard layout's index as bits; returns
// 0 when none is connected.
int zorva_web_read_pad(int* reading);
// Where the game's flow stands changed: 0 elsewhere, 1 a round, 2 a name
// is being entered (program::CurrentFlow in app/program.h).
void zorva_web_flow(int flow);
// The name being entered changed: its bytes as the game holds them.
void zorva_web_name(const char* name);
// The recording of the page's game so far, handed over at a save point:
// its bytes (whole lines), the highscore images (280 bytes each) it read
// at its start and holds now, its best result in the list (kills, points,
// name; 0, 0, "" for none) and whether the game has ended.
void zorva_web_recording_keep(const uint8_t* bytes, int size, const uint8_t* before,
                              const uint8_t* after, int kills, int points, const char* name,
                              int ended);
// A watched recording ended: the state as the driver prints it after a
// replay, the check of its files as one JSON line (empty when it was
// stopped early) and whether Escape or the close control stopped it.
void zorva_web_watch_ended(const char* state, const char* verify, int stopped);
// A recording the page cannot play, and why.
void zorva_web_watch_refused(const char* reason);
}

namespace webhost {

// Test mode: the clock is virtual, moved by the frame time once per turn
// when the turn asks for it (as the headless driver does), from this start.
void UseVirtualClock(uint32_t startTick);
// The next time the game finds its queue empty, the virtual clock moves
// by this many milliseconds (once).
void AdvanceBeforeFrame(uint32_t milliseconds);

// Keeps the page's audio output fed: in the browser the mixer is pulled
// from the page's turns, enough to stay a little ahead of the output. In test
// mode it is pulled by virtual time instead, what the output cannot take
// being dropped.
void FeedAudio();

// Before a press's turn: takes back the queued frames the output is not
// about to play, so that the sound the press starts is mixed near the head
// of the queue rather than behind everything queued; FeedAudio mixes the
// queue up again after the turn.
void TakeBackQueued();

// The window's size changed: the canvas is placed again.
void LayOut();

// A watched recording: the host's clock reads the recorded clock, from
// the recording's first frame on, moved by each recorded gap.
void UseRecordedClock(uint32_t firstTick);
void AdvanceRecordedClock(uint32_t milliseconds);

// Frames shown so far, as the headless driver counts them.
uint64_t PresentCount();
// The sound device stays closed, as in a recorded game that had none.
void KeepAudioClosed();
// Test mode: the virtual clock and the sound fed by it move on by this
// much at once (a watched recording's gap between frames).
void AdvanceVirtualClock(uint32_t milliseconds);

// The recording of the player's game (hosts/web/web_recording.cpp): started before
// the game, told when the game is up, handed to the page at each save
// point, and ended after the game's shutdown.
void StartSessionRecording();
void SessionStarted();
void HandRecordingToPage();
void EndSessionRecording();

// Watching a recording (hosts/web/web_watch.cpp) instead of playing: the bytes are
// read and checked, the game's files laid out in memory. False with the
// reason when it cannot be played.
bool LoadWatch(const uint8_t* bytes, size_t size, bool testMode, char* reason, size_t reasonSize);
// Puts the replay runner on the game's taps before the game starts.
void BeginWatch();
bool Watching();
// Outside test mode: true when the next recorded frame is due.
bool WatchFrameDue();
// After the game's shutdown: the page is told how the replay ended.
void EndWatch();

}  // namespace webhost
