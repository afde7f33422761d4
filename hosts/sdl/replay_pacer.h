#pragma once
// The SDL window's pace while a recording is watched in it
// (hosts/window_replay.h): the replay runner
// (replay/recording_player.h) gives the game its recorded input and clock
// through the game's taps; the window only shows each frame when its
// recorded time has come, serving host events meanwhile (Escape and the
// close button reach the runner, which ends the replay).

#include <cstdint>

namespace sdlhost {

// The runner's frame pacer; `player` is the RecordingPlayer.
void PaceReplayFrame(uint32_t gapMs, void* player);

}  // namespace sdlhost
