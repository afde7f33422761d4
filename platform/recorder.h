#pragma once
// The recording of a game session: everything the game reads from outside,
// in the order it reads it, as a text file in the headless driver's script
// language (see README, "Recorded games"). The host starts it before the
// game and stops it after; the shared layers feed it. Lines are formatted
// into a fixed buffer and flushed every tenth of a second of play and at
// every saved file, so a crash keeps what happened, and recording allocates
// nothing during play.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace platform {

// Creates `path` (never over an existing file, never through a link) and
// writes the header with the build's identity. False when it cannot.
bool StartRecording(const char* path);
// Appends "end" and closes the file.
void StopRecording();
// For a game that never started: closes the recording, and removes its
// file when it was already moved into its folder; a scratch file goes with
// its closing, so a failed start leaves nothing behind.
void DiscardRecording();
bool Recording();

#ifndef __EMSCRIPTEN__
// A recording whose folder comes only once the game has started: until
// then it goes to `scratch`, a temporary file the host opened (one the
// system removes when it is closed), so a game that cannot start leaves
// nothing behind. Takes the stream over, closing it on failure.
bool StartRecordingAside(std::FILE* scratch);
// After a successful start: makes `folder` when missing (never through a
// link, never over a file), a new recording file in it, named from the
// local time, moves what the scratch file holds there and records on in it.
// False when it cannot; the recording then ends and nothing is left.
bool KeepRecordingIn(const char* folder, char* pathOut, size_t pathSize);
#endif

// What the game read and wrote.
void RecordSoundDevice(bool present);
// A message the host posted, as the game takes it from its queue.
void RecordHostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
// The display took the surfaces away (a device reset).
void RecordDisplayLoss();
// The clock as a frame reads it.
void RecordFrameTick(uint32_t tick);
// A file the game read at start-up (`found` false: it did not exist) and
// each file image it saved.
void RecordFileRead(const char* name, const void* data, size_t size, bool found);
void RecordFileWrite(const char* name, const void* data, size_t size);

// The build a recording was made with: version, system, processor.
const char* BuildIdentity();

}  // namespace platform
