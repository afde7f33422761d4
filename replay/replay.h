#pragma once
// Replaying a recorded game: what the recording says about the machine it
// was made on (its build, the sound device, the files at start-up), a
// scratch folder to play it in so that a replay never writes over the
// player's own files, and the check of the files the replay wrote against
// the ones the recording says the game wrote.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "replay/recording_limits.h"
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

// Reads the recording at `path`, a regular file, line by line within the
// limits (replay/recording_limits.h says why they are what they are; tests
// pass smaller ones), and checks it with PlanReplay. On
// failure `error` says why, naming the file and, for a bad line, its
// number; bytes of the recording in it are escaped (Excerpt). A last line
// without its line end (a recording cut by a crash) is left out, and
// `warning` says so; otherwise it is empty.
bool LoadRecording(const char* path, std::vector<Command>* commands, ReplayPlan* plan,
                   std::string* error, std::string* warning,
                   const RecordingLimits& limits = kRecordingLimits);

// LoadRecording for a stream the caller opened (the browser reads the bytes
// of a fetched or dropped recording through one): the same lines, limits
// and checks; `shownName` heads the error and the warning.
bool ReadRecording(std::FILE* file, const char* shownName, std::vector<Command>* commands,
                   ReplayPlan* plan, std::string* error, std::string* warning,
                   const RecordingLimits& limits = kRecordingLimits);

// LoadRecording for a program that plays the recording: the error, the
// warning and a build other than this one go to standard error, each line
// headed by `program`. False when the recording cannot be played.
bool LoadRecordingTellingWhy(const char* program, const char* path, std::vector<Command>* commands,
                             ReplayPlan* plan, const RecordingLimits& limits = kRecordingLimits);

// Keeps the game's files in memory from now on (platform/files/memory_files.h)
// and lays out the recorded start-up files there: a replay that touches no
// disk, and whose files the checks below read from memory. Nothing of the
// folder the replay runs in is read as the game's files, nor as a picture
// or sound in place of a compiled-in one (those are read through the same
// calls, and the store holds only the game's two files).
bool LayOutInMemory(const ReplayPlan& plan, std::string* reason);

// For a host that plays a recording on the disk (the game's window): makes
// a fresh private folder under the system's temporary folder, enters it and
// lays out the recorded start-up files there.
bool EnterScratchFolder(const ReplayPlan& plan, std::string* folder, std::string* reason);
// Removes the game's files and the folder itself.
void RemoveScratchFolder(const std::string& folder);

// Compares the files in the current folder (or in memory, after
// LayOutInMemory) with the ones the recording says
// the game wrote. Prints one JSON line with the outcome; on a difference it
// names the first one (file, and row of the highscore table). True when all
// agree.
bool VerifyWrittenFiles(const ReplayPlan& plan, std::FILE* out);

// The highscore table as the game left it in the current folder (or in
// memory), as one JSON line.
void PrintHighscoreFile(std::FILE* out);

}  // namespace replay
