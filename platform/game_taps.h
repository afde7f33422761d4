#pragma once
// The points where the game meets the outside world: the clock a frame
// reads, the input a host posts and the game takes from its queue, the
// queue running empty, display losses, the sound device and the game's
// files. A recording watches what passes them; a replay answers in their
// place (the recorded clock, the recorded input, the host's own input kept
// away). Both go through the same taps, so a replay takes the same paths
// as the game it replays. With no taps set every value passes unchanged.
//
// The taps are called on the game's thread, during play: an implementation
// allocates nothing and throws nothing.

#include <cstddef>
#include <cstdint>

namespace platform {

class GameTaps {
public:
    // The clock as a frame reads it; returns the reading the game gets.
    virtual uint32_t FrameClock(uint32_t hostTicks) = 0;
    // A host posts input; false keeps it from the game.
    virtual bool InputPosted(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // The game takes a host's input from its queue.
    virtual void InputTaken(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // The queue is empty after the host was asked for events: the last
    // chance to give the game something before it runs a frame or waits.
    // True while the taps have more to give: the game asks again rather
    // than waiting for the host, which may have nothing to say.
    virtual bool QueueEmpty() = 0;
    // The display took the surfaces away; false keeps it from the game.
    virtual bool DisplayLoss() = 0;
    virtual void SoundDevice(bool present) = 0;
    // A file the game read at start-up (`found` false: it did not exist),
    // and each file image it saved.
    virtual void FileRead(const char* name, const void* data, size_t size, bool found) = 0;
    virtual void FileWrite(const char* name, const void* data, size_t size) = 0;

protected:
    ~GameTaps() = default;
};

// One set of taps at a time (a replay is never recorded); null for none.
void SetGameTaps(GameTaps* taps);
GameTaps* CurrentGameTaps();

// What the tap points call.
uint32_t TapFrameClock(uint32_t hostTicks);
bool TapInputPosted(uint32_t message, uintptr_t wParam, intptr_t lParam);
void TapInputTaken(uint32_t message, uintptr_t wParam, intptr_t lParam);
bool TapQueueEmpty();
bool TapDisplayLoss();
void TapSoundDevice(bool present);
void TapFileRead(const char* name, const void* data, size_t size, bool found);
void TapFileWrite(const char* name, const void* data, size_t size);

}  // namespace platform
