#include "replay/recording_player.h"

#include "platform/host.h"
#include "replay/recorded_input.h"

ReplayStep RecordingPlayer::Next() {
    while (next_ < commands_.size()) {
        const Command& c = commands_[next_++];
        switch (ActOutInput(c)) {
            case InputAct::Posted:
                return {ReplayStep::Kind::InputPosted, 0};
            case InputAct::Done:
                continue;
            case InputAct::None:
                break;
        }
        if (c.type == CommandType::Frame)
            return {ReplayStep::Kind::Frame, static_cast<uint32_t>(c.a)};
        if (c.type == CommandType::Quit) {
            // The recorded game was closed by its host.
            host::PostClose();
            return {ReplayStep::Kind::InputPosted, 0};
        }
        // The recording's own facts were taken in before the game started.
    }
    return {ReplayStep::Kind::End, 0};
}
