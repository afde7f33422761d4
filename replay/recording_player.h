#pragma once
// Steps through a recording for a host that plays it at its own pace, as in
// the game's window: each time the game's queue is empty the host asks for
// the next step.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/script.h"

struct ReplayStep {
    enum class Kind {
        InputPosted,  // a recorded message waits in the queue
        Frame,        // the game runs its next frame with the clock at `tick`
        End,          // nothing more is recorded
    };
    Kind kind;
    uint32_t tick;
};

class RecordingPlayer {
public:
    // The commands must outlive the player; they are read, never copied.
    explicit RecordingPlayer(const std::vector<Command>& commands) : commands_(commands) {}

    // Acts out the recording up to the next thing the game has to do.
    ReplayStep Next();

private:
    const std::vector<Command>& commands_;
    size_t next_ = 0;
};
