#pragma once
// After a replay: the files its game wrote, compared with the ones the
// recording says the recorded game wrote, and the highscore table as the
// replay left it.

#include <cstdio>

#include "replay/replay_plan.h"

namespace replay {

// Compares the files in the current folder (or in memory, after
// LayOutInMemory) with the ones the recording says the game wrote. Prints
// one JSON line with the outcome; on a difference it names the first one
// (file, and row of the highscore table). True when all agree.
bool VerifyWrittenFiles(const ReplayPlan& plan, std::FILE* out);

// The highscore table as the game left it in the current folder (or in
// memory), as one JSON line.
void PrintHighscoreFile(std::FILE* out);

}  // namespace replay
