#pragma once
// What a recording says about the game it recorded: its build, the sound
// device, where its clock began, the files the game read at start-up and
// the ones it wrote; and the check that a list of commands is a recording
// at all.

#include <cstdint>
#include <string>
#include <vector>

#include "replay/script.h"

namespace replay {

struct RecordedFile {
    std::string name;
    bool found = true;
    std::vector<uint8_t> bytes;
};

struct ReplayPlan {
    std::string build;
    bool soundDevice = true;
    bool hasFrame = false;
    uint32_t firstFrame = 0;
    std::vector<RecordedFile> startFiles;  // the first reading of each file
    std::vector<RecordedFile> written;     // the last saving of each file
};

// Checks that the commands are a recording (its first command says so, it
// holds only what a recording may, its files are the game's own) and
// gathers its facts. On failure: the line and a reason.
bool PlanReplay(const std::vector<Command>& commands, ReplayPlan* plan, int* errorLine,
                std::string* reason);

}  // namespace replay
