#pragma once
// How large a recording may be. A recording is read whole before its game
// plays, and may come from anyone, so every figure is bounded; each is set
// above what a whole honest game reaches.
//
// Frames: the game's window shows one frame per display refresh (60 to 240
// a second on today's displays). An hour at 1000 frames a second is
// 3,600,000 frames: four hours at 240 Hz, sixteen at 60 Hz. The whole game
// recorded in tests/driver/recordings/sdl_whole_game.rec holds 7,969 frames for
// 134 s of play.
//
// Commands: between two frames the game takes at most one move (moves that
// follow each other merge), and presses, keys and characters come at a
// player's pace; twice the frames leaves room for a move beside every frame.
// The driver holding 3,600,001 frame lines used 397 MB at its peak, about
// 110 bytes a command, so a replay's commands stay under about 800 MB.
// A version-2 line may stand for many frames ("+16 *1000"): its frames are
// counted before it is kept, so a short file is held to the same frames as
// a long one, and it is kept folded as one command (replay/command_cursor.h):
// 45 bytes standing for 3,599,999 frames replayed in 5.5 MB.
//
// Line: the longest line a recording holds is a file's contents, 4,096
// bytes as 8,192 hex digits, with its verb and the file's name; the build
// line is shorter. 256 bytes over the hex digits covers both.
//
// File: a frame line is at most 17 bytes ("frame 4294967295"), and so is a
// move ("move 65535 65535"); 7,200,000 such lines are 122,400,000 bytes.
// 128 MiB leaves room for the few file lines.

#include <cstddef>
#include <cstdint>

namespace replay {

struct RecordingLimits {
    int64_t frames;
    int64_t commands;
    size_t lineBytes;
    uint64_t fileBytes;
};

// Comments: the game writes one, of 66 bytes; a person may add a few
// lines of notes. A comment is shown wherever the recording is, so each is
// bounded and so are all of a recording's together.
constexpr size_t kMaxCommentBytes = 256;
constexpr size_t kMaxCommentTotal = 4096;

constexpr RecordingLimits kRecordingLimits{
    3600000,              // frames
    2 * 3600000,          // commands
    2 * 4096 + 256,       // bytes in a line, its line end not counted
    uint64_t{128} << 20,  // bytes in the file
};

}  // namespace replay
