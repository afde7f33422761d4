#pragma once
// The recording of a game session on a host that keeps its recordings in a
// folder beside the game's files. The host starts it aside before the game
// (replay::StartRecordingAside) and calls KeepSessionRecording once the
// game has started: only then is the folder made, the recording moved in
// and the folder's old recordings cleaned up (replay/recording_retention.h).
// A recording that cannot be kept costs the recording, never the game: one
// line on standard error, nothing shown.

struct HighscoreTable;

namespace replay {

constexpr const char* kRecordingsFolder = "recordings";

// `program` names the game in the line on standard error. True when the
// session goes on being recorded.
bool KeepSessionRecording(const char* program, const char* folder, const HighscoreTable& listed);

// The line for a session that is not recorded, written once.
void SayNotRecorded(const char* program, const char* folder);

}  // namespace replay
