#pragma once
// Where a replay's game finds the start-up files the recording holds, so
// that a replay never reads or writes over the player's own files: in
// memory, or in a scratch folder on the disk.

#include <string>

#include "replay/replay_plan.h"

namespace replay {

// Keeps the game's files in memory from now on (platform/files/memory_files.h)
// and lays out the recorded start-up files there: a replay that touches no
// disk, and whose files the checks (replay/written_files_check.h) read from
// memory. Nothing of the folder the replay runs in is read as the game's
// files, nor as a picture or sound in place of a compiled-in one (those are
// read through the same calls, and the store holds only the game's two
// files).
bool LayOutInMemory(const ReplayPlan& plan, std::string* reason);

// For a host that plays a recording on the disk (the game's window): makes
// a fresh private folder under the system's temporary folder, enters it and
// lays out the recorded start-up files there.
bool EnterScratchFolder(const ReplayPlan& plan, std::string* folder, std::string* reason);
// Removes the game's files and the folder itself.
void RemoveScratchFolder(const std::string& folder);

}  // namespace replay
