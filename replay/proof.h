#pragma once
// The answer of `zorva-headless --prove`: after a replay, what the
// recording proves, as one JSON document. The rounds are the ones the
// replay itself played from their start and whose result the replay's game
// entered in the highscore list (replay/round_watch.h), with the name, kills
// and points the replay counted; the recording's start-up files and its
// `wrote` lines are never a source of a round. Each round says whether it
// is credited or which bound of a person's input it broke
// (replay/human_bounds.h).

#include <cstdio>

#include "replay/replay_plan.h"

namespace replay {

// Prints the proof and returns the exit code: 0 when the replay saved the
// same files as the recording says the game did, 1 when not (no round is
// credited then).
int PrintProof(const replay::ReplayPlan& plan, std::FILE* out);

}  // namespace replay
