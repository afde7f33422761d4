#pragma once
// A press (a mouse button, a finger landing, a key) runs the game's turn at
// once instead of at the next animation frame: the turn serves the press,
// which starts its sound, runs a frame and mixes the sound into the audio
// output. The desktop hosts do the same by ending their wait for the next
// frame on a press.

namespace webhost {

// The entry's turn, run on presses; null while the game does not run or
// when turns are paced by the test pacer only (test mode).
void SetPressTurn(void (*turn)());

// A press was posted into the game's queue: runs the turn now, unless one
// is already running (a press never starts a turn inside another).
void TurnOnPress();

}  // namespace webhost
