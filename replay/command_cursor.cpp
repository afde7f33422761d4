/*
 * Plays a list of commands with its runs unfolded: a run met in the list stays the current one
 * across calls until its last frame is given.
 */
#include "replay/command_cursor.h"

namespace replay {

int64_t FramesOf(const Command& c) {
    if (c.type == CommandType::Frame) return 1;
    if (c.type == CommandType::FrameRun) return c.run.count;
    return 0;
}

const Command* CommandCursor::Next() {
    if (run_) {
        const FrameRun& r = run_->run;
        // A moving run takes two calls a frame, the move first: with x = 100, dx = 3 and done_ = 2
        // the move goes to 106.
        if (r.moves && !moveGiven_) {
            moveGiven_ = true;
            unfolded_.type = CommandType::Move;
            // On the screen's coordinates: the run's first and last places are.
            unfolded_.x = static_cast<int32_t>(r.x + r.dx * done_);
            unfolded_.y = static_cast<int32_t>(r.y + r.dy * done_);
            return &unfolded_;
        }
        unfolded_.type = CommandType::Frame;
        // The clock wraps as the game's does.
        unfolded_.tick = run_->tick + r.delta * static_cast<uint32_t>(done_);
        unfolded_.x = 0;
        unfolded_.y = 0;
        moveGiven_ = false;
        if (++done_ == r.count) run_ = nullptr;
        return &unfolded_;
    }
    if (next_ == commands_.size()) return nullptr;
    const Command& c = commands_[next_++];
    if (c.type != CommandType::FrameRun) return &c;
    // A run of no frames is passed over here, since done_ would step past its count without ever
    // meeting it.
    if (c.run.count < 1) return Next();
    run_ = &c;
    done_ = 0;
    moveGiven_ = false;
    unfolded_.line = c.line;
    return Next();
}

}  // namespace replay
