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
#include <cstdio>
#include <string>

namespace replay {

// Creates `path` (never over an existing file, never through a link) and
// writes the header with the build's identity. False when it cannot.
bool StartRecording(const char* path);
// Writes what is still held, appends "end" and closes the file.
void StopRecording();
// For a game that never started: closes the recording, and removes its
// file when it was already moved into its folder; a scratch file goes with
// its closing, so a failed start leaves nothing behind. A folder is never
// removed.
void DiscardRecording();
bool Recording();

// A recording into a stream the host opened and owns the other end of (the
// browser's fixed memory image): nothing is created, moved or removed, and
// `shownName` names it in the one line a failed write gives. The stream is
// closed when the recording ends. False when the header cannot be written.
bool StartRecordingOnStream(std::FILE* stream, const char* shownName);
// Writes the lines still held (a run of frames, a move) and flushes, so
// that what the stream holds is a whole recording so far: for a host that
// hands it on at save points. False when the recording has ended.
bool FlushRecording();

// (The browser keeps its recordings in no folder: its page calls neither
// of the two below.)
// A recording whose folder comes only once the game has started: until
// then it goes to `scratch`, a temporary file the host opened (one the
// system removes when it is closed), so a game that cannot start leaves
// nothing behind. Takes the stream over, closing it on failure.
bool StartRecordingAside(std::FILE* scratch);
// After a successful start: makes `folder` when missing (never through a
// link, never over a file), a new recording file in it, named from the
// local time, moves what the scratch file holds there and records on in it.
// The name written is copied to `pathOut` when it is not null. False when
// it cannot; the recording then ends and nothing is left.
bool KeepRecordingIn(const char* folder, char* pathOut, size_t pathSize);

// The build a recording was made with: "zorva VERSION SYSTEM-PROCESSOR".
const char* BuildIdentity();

// Whether a recording's build text has the form every build of the game
// writes: BuildIdentity's, the version a commit (or "unknown"), the
// system and processor among the names any build gives. A proof is the
// board's, which stores and shows the text: --prove refuses any other
// text (escape codes, markup, filler) before the replay; a recording
// without a build line shows none.
bool IsGameBuild(const std::string& build);

}  // namespace replay
