#pragma once
// Acting out the input of a script or a recording: every command that
// reaches the game from outside goes through the entries a host uses.

#include "replay/script.h"

namespace replay {

enum class InputAct {
    None,    // not an input command
    Done,    // acted on without a message for the game (a display loss)
    Posted,  // a message waits in the queue: let the game serve it first
};

InputAct ActOutInput(const Command& c);

}  // namespace replay
