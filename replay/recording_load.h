#pragma once
// Reading a recording: line by line within the limits
// (replay/recording_limits.h says why they are what they are; tests pass
// smaller ones), each line checked as it comes, then the whole checked as a
// recording (replay/replay_plan.h).

#include <cstdio>
#include <string>
#include <vector>

#include "replay/recording_limits.h"
#include "replay/replay_plan.h"
#include "replay/script.h"

namespace replay {

// Reads the recording at `path`, a regular file, and checks it with
// PlanReplay. On failure `error` says why, naming the file and, for a bad
// line, its number; bytes of the recording in it are escaped (Excerpt). A
// last line without its line end (a recording cut by a crash) is left out,
// and `warning` says so; otherwise it is empty.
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
bool LoadRecordingReportingProblems(const char* program, const char* path,
                                    std::vector<Command>* commands, ReplayPlan* plan,
                                    const RecordingLimits& limits = kRecordingLimits);

}  // namespace replay
