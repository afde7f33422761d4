#pragma once
// Watching a recording in the game's window. The game's input and clock
// come from the recording, each frame shown when its recorded time has
// come; host input reaches the game no more. Escape or the window's close
// button ends the replay: the game is asked to close, as by the system.

#include <SDL.h>

#include <cstdint>

#include "replay/recording_player.h"

namespace sdlhost {

// From now on the game plays the recording the player steps through (it
// must outlive the replay); `firstTick` is the clock before the first frame.
void StartReplay(RecordingPlayer* player, uint32_t firstTick);
bool Replaying();
// True once Escape or the close button stopped the replay early.
bool ReplayStopped();
// True while the recording may still give steps: not stopped, not at its
// end.
bool ReplayFeeding();

// For the back end: the clock the game reads while replaying, and one step
// of the recording, which may wait for a frame's time (serving host events
// meanwhile).
uint32_t ReplayTicks();
void StepReplay();
// A host event while replaying: Escape and the close button stop the
// replay, the window keeps its size and mode keys, the rest is dropped.
void ReplayHostEvent(const SDL_Event& e);

}  // namespace sdlhost
