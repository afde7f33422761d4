#pragma once
// The driver's script: one command a line, read whole before the game
// starts so that a bad line stops the run before anything happened.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace replay {

enum class CommandType {
    Frames,
    Advance,
    Move,
    Click,
    RightClick,
    Key,
    Type,
    Char,
    Activate,
    LoseSurfaces,
    Shot,
    State,
    Objects,
    Quit,
    // What a recorded game adds: a frame at an exact clock reading, a
    // button press without its move, and the recording's own facts.
    Frame,
    Press,
    RightPress,
    Recording,
    Build,
    Sound,
    FileRead,
    FileWrote,
    End,
    // Frames a version-2 recording holds on one counted line ("+16 3 -1 *40"),
    // kept folded (see FrameRun); CommandCursor unfolds them as they play.
    FrameRun,
};

// True for the commands only a recording holds (the kinds listed after
// Quit above): the replay runner (replay/recording_player.h) plays them,
// and a script's driver passes over them.
bool OnlyInRecordings(CommandType type);

// True for the commands a recording may hold: its own and the input a
// script shares with it; the others (frames, advance, shot, ...) only ever
// come from hand-written scripts.
bool AllowedInRecording(CommandType type);

// A run of frames on one recorded line: `count` frames, each `delta` ms
// after the one before (the first at the command's `tick`); when `moves`, the
// pointer moves before each frame, to (x, y) before the first and by
// (dx, dy) before each later one. Folded, a short line that stands for
// millions of frames costs one command's memory, not millions.
struct FrameRun {
    int64_t count = 0;
    uint32_t delta = 0;
    bool moves = false;
    int64_t x = 0;
    int64_t y = 0;
    int64_t dx = 0;
    int64_t dy = 0;
};

// One command of a script or a recording. Each kind fills the fields it
// names below; the others stay at their zero.
struct Command {
    CommandType type = CommandType::Quit;
    int line = 0;                // line number in the script, from 1
    int32_t count = 0;           // Frames: how many frames to run
    uint32_t ms = 0;             // Advance: how far the clock moves, in milliseconds
    uint32_t tick = 0;           // Frame: the clock's reading; FrameRun: its first frame's
    int32_t x = 0;               // Move, Click, RightClick, Press, RightPress: the screen
    int32_t y = 0;               //   position, 0 to 65535 each
    int32_t version = 0;         // Recording: the format's version
    uint8_t key = 0;             // Key: the key code
    uint8_t character = 0;       // Char: the character's byte
    bool on = false;             // Activate: the game is active; Sound: a sound device is there
    bool found = true;           // FileRead: false when the file did not exist
    std::string text;            // Type: the bytes typed; FileRead, FileWrote: the file's
                                 // name; Build: the build's identity; Shot: the picture's name
    std::vector<uint8_t> bytes;  // FileRead, FileWrote: the file's contents
    FrameRun run;                // FrameRun: the run
};

// One line of a script, its line ending included or not: a command is
// added, or nothing for a blank line or a comment. False with a short
// reason when the line cannot be read.
bool ParseScriptLine(std::string line, int number, std::vector<Command>* commands,
                     std::string* reason);

// Bytes of a script or recording as a message shows them: printable ASCII
// as it is, a backslash and every other byte escaped ("\x1b"), at most
// kExcerptBytes of them, then "..." when there were more. A terminal shows
// no byte of a hostile recording raw.
constexpr size_t kExcerptBytes = 40;
std::string Excerpt(const std::string& bytes);

// False, with the reason naming the byte and its place in `what` ("the
// command", "the comment"), when the line holds a control byte other than
// a tab: a NUL would end a number early under strtoll, and a terminal or
// a page would act on an escape.
bool PlainText(const std::string& line, const char* what, std::string* reason);

// Parses the whole script. On a line it cannot read, returns false with
// that line's number in errorLine and a short reason.
bool ParseScript(const std::string& source, std::vector<Command>* commands, int* errorLine,
                 std::string* reason);

}  // namespace replay
