#pragma once
// The recording of a game session: everything the game reads from outside,
// in the order it reads it, as text in the headless driver's script
// language (replay/recording_format.h; README, "Recorded games"). The host
// starts it before the game and stops it after; the writer sits on the
// game's taps (platform/game_taps.h) meanwhile. Lines are formatted into a
// fixed buffer and flushed every tenth of a second of play and at every
// saved file, so a crash keeps what happened, and recording allocates
// nothing during play.
//
// Recording never stops the game: when a write fails (a full disk, a file
// gone read-only) one line goes to standard error, the recording ends
// there and the game plays on; its own files are saved as ever.

#include <cstddef>

namespace replay {

// Creates `path` (never over an existing file, never through a link) and
// writes the header with the build's identity. False when it cannot.
bool StartRecording(const char* path);
// Writes what is still held, appends "end" and closes the file.
void StopRecording();
// For a game that never started: closes and removes the recording that
// StartRecordingIn made, and its folder when it made that too and nothing
// else is in it, so that a failed start leaves nothing behind.
void DiscardRecording();
bool Recording();

// Makes a new file name in `folder` (created when missing) from the local
// time and the process, and starts recording there. The name written is
// copied to `pathOut` when it is not null.
bool StartRecordingIn(const char* folder, char* pathOut, size_t pathSize);

// The build a recording was made with: version, system, processor.
const char* BuildIdentity();

}  // namespace replay
