#pragma once
// Commands as they play: a recording keeps runs of frames folded (one
// command for "+16 *1000"); the cursor hands them out one frame at a time.

#include <cstdint>
#include <vector>

#include "replay/script.h"

namespace replay {

// The frames a command stands for: 1 for a frame, a run's count, else 0.
int64_t FramesOf(const Command& c);

// Steps through commands in order, unfolding each run of frames into the
// move and frame commands it stands for. Allocates nothing.
class CommandCursor {
public:
    // The commands must outlive the cursor; they are read, never copied.
    explicit CommandCursor(const std::vector<Command>& commands) : commands_(commands) {}
    // The next command, or null at the end. Valid until the next call.
    const Command* Next();

private:
    const std::vector<Command>& commands_;
    size_t next_ = 0;
    const Command* run_ = nullptr;  // the run being unfolded
    int64_t done_ = 0;              // its frames already given
    bool moveGiven_ = false;        // the move before its next frame was given
    Command unfolded_;
};

}  // namespace replay
