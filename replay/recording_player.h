#pragma once
// The one replay runner every host plays a recording with. It sits on the
// game's taps (platform/game_taps.h): whenever the game's queue runs empty
// it acts out the recording's next input, or lets the next frame run with
// its recorded clock reading; the host's own input is kept from the game.
// A host gives it only the passing of time between frames: the driver
// moves its virtual clock, a window waits until the frame is due.
//
// Escape or a close request from the host stops the replay early: the game
// is asked to close, as by the system, so that its files are saved. A
// recording that ends without the game closing (a crash cut it short) ends
// the same way.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/game_taps.h"
#include "replay/command_cursor.h"
#include "replay/script.h"

namespace replay {

struct ReplayStep {
    enum class Kind {
        InputPosted,  // a recorded message waits in the queue
        Frame,        // the game runs its next frame with the clock at `tick`
        End,          // nothing more is recorded
    };
    Kind kind;
    uint32_t tick;
};

class RecordingPlayer final : public platform::GameTaps {
public:
    // Called before a frame runs: `gapMs` recorded milliseconds passed since
    // the frame before (the clock wraps as the game's does, so a clock that
    // went back reads as a long gap).
    using FramePacer = void (*)(uint32_t gapMs, void* user);

    // The commands must outlive the player; they are read, never copied.
    // `firstTick` is the clock before the first frame.
    RecordingPlayer(const std::vector<Command>& commands, uint32_t firstTick,
                    FramePacer pacer = nullptr, void* pacerUser = nullptr)
        : cursor_(commands), tick_(firstTick), pacer_(pacer), pacerUser_(pacerUser) {}

    // Puts the player on the game's taps, and takes it off.
    void Begin() { platform::SetGameTaps(this); }
    void Finish();

    // Acts out the recording up to the next thing the game has to do,
    // without the taps (tests step it by hand).
    ReplayStep Next();

    // For a fuzz target that plays one recording after another into the
    // same game: the recording's end leaves the game running.
    void KeepGameAtEnd() { closeAtEnd_ = false; }

    // Escape or the host's close request ended the replay early.
    bool Stopped() const { return stopped_; }
    // Nothing more to give: stopped, or at the recording's end.
    bool Done() const { return stopped_ || ended_; }
    uint32_t Tick() const { return tick_; }

    // The taps.
    uint32_t FrameClock(uint32_t hostTicks) override;
    bool InputPosted(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void InputTaken(uint32_t, uintptr_t, intptr_t) override {}
    bool QueueEmpty() override;
    bool DisplayLoss() override { return acting_; }
    void SoundDevice(bool) override {}
    void FileRead(const char*, const void*, size_t, bool) override {}
    void FileWrite(const char*, const void*, size_t) override {}

private:
    void Stop();

    CommandCursor cursor_;
    uint32_t tick_;
    FramePacer pacer_;
    void* pacerUser_;
    bool acting_ = false;  // the player's own input is on its way
    bool stopped_ = false;
    bool ended_ = false;
    bool closed_ = false;  // the recorded game was closed by its host
    bool closeAtEnd_ = true;
};

}  // namespace replay
