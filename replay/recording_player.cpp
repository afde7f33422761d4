#include "replay/recording_player.h"

#include "platform/host.h"
#include "platform/win32/win32.h"
#include "replay/recorded_input.h"

namespace replay {

ReplayStep RecordingPlayer::Next() {
    acting_ = true;
    while (const Command* next = cursor_.Next()) {
        const Command& c = *next;
        switch (ActOutInput(c)) {
            case InputAct::Posted:
                acting_ = false;
                return {ReplayStep::Kind::InputPosted, 0};
            case InputAct::Done:
                continue;
            case InputAct::None:
                break;
        }
        if (c.type == CommandType::Frame) {
            acting_ = false;
            return {ReplayStep::Kind::Frame, c.tick};
        }
        if (c.type == CommandType::Quit) {
            // The recorded game was closed by its host.
            closed_ = true;
            host::PostClose();
            acting_ = false;
            return {ReplayStep::Kind::InputPosted, 0};
        }
        // The recording's own facts were taken in before the game started.
    }
    acting_ = false;
    return {ReplayStep::Kind::End, 0};
}

void RecordingPlayer::Finish() {
    if (platform::CurrentGameTaps() == this) platform::SetGameTaps(nullptr);
}

void RecordingPlayer::Stop() {
    if (stopped_) return;
    stopped_ = true;
    acting_ = true;
    host::PostClose();
    acting_ = false;
}

uint32_t RecordingPlayer::FrameClock(uint32_t) { return tick_; }

bool RecordingPlayer::InputPosted(uint32_t message, uintptr_t wParam, intptr_t) {
    if (acting_) return true;
    // The host's own input: only a request to end the replay gets through,
    // as the game's close.
    if (message == WM_CLOSE) {
        if (stopped_) return false;
        stopped_ = true;
        return true;
    }
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) Stop();
    return false;
}

bool RecordingPlayer::QueueEmpty() {
    if (Done()) return false;
    const ReplayStep step = Next();
    switch (step.kind) {
        case ReplayStep::Kind::InputPosted:
            return true;
        case ReplayStep::Kind::End:
            // A recording cut short (the recorded game crashed): the game is
            // closed as by the system, so that its files are saved.
            ended_ = true;
            if (!closed_ && closeAtEnd_) {
                acting_ = true;
                host::PostClose();
                acting_ = false;
            }
            return false;
        case ReplayStep::Kind::Frame:
            break;
    }
    const uint32_t gap = step.tick - tick_;
    if (pacer_) pacer_(gap, pacerUser_);
    tick_ = step.tick;
    return true;
}

}  // namespace replay
