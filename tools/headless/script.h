#pragma once
// The driver's script: one command a line, read whole before the game
// starts so that a bad line stops the run before anything happened.

#include <cstdint>
#include <string>
#include <vector>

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
};

struct Command {
    CommandType type;
    int64_t a;         // count, milliseconds, x, key code, character or flag
    int64_t b;         // y
    std::string text;  // typed bytes or file name
    int line;          // line number in the script, from 1
};

// Parses the whole script. On a line it cannot read, returns false with
// that line's number in errorLine and a short reason.
bool ParseScript(const std::string& source, std::vector<Command>* commands, int* errorLine,
                 std::string* reason);
