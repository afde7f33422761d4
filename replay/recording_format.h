#pragma once
// The recording format's own words: the version the writer writes, the
// oldest the reader still plays, and the words of the lines only a
// recording holds (README, "Recorded games", shows a whole one).
//
// Version 2 writes the clock as differences: the first frame has its own
// line ("frame 1000000"); each later one is "+DELTA", the milliseconds since
// the frame before. A pointer move taken just before a frame rides on that
// frame's line as the distance moved ("+16 3 -2"), and a line that repeats
// itself is written once with a count ("+16 *60": sixty frames 16 ms apart).
// Version 1 wrote every frame as "frame TICK" and every move as "move X Y";
// both versions share every other line.

namespace replay::format {

constexpr int kVersion = 2;
constexpr int kOldestVersion = 1;

constexpr char kHeaderComment[] =
    "# A recorded game of ZORVA: replay it with zorva-headless --replay.";
constexpr char kVersionWord[] = "recording";
constexpr char kBuildWord[] = "build";
constexpr char kSoundWord[] = "sound";
constexpr char kFrameWord[] = "frame";
constexpr char kMoveWord[] = "move";
constexpr char kPressWord[] = "press";
constexpr char kRightPressWord[] = "rpress";
constexpr char kKeyWord[] = "key";
constexpr char kCharWord[] = "char";
constexpr char kActivateWord[] = "activate";
constexpr char kQuitWord[] = "quit";
constexpr char kDisplayLossWord[] = "lose-surfaces";
constexpr char kFileReadWord[] = "file";
constexpr char kFileWroteWord[] = "wrote";
constexpr char kEndWord[] = "end";
// A frame line of version 2 begins with this; its repeat count with the
// other.
constexpr char kFrameDeltaMark = '+';
constexpr char kRepeatMark = '*';

}  // namespace replay::format
