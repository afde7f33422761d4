#pragma once
// Watching a recording in a desktop host's window (the SDL and the Windows
// host's `--replay`): the game runs on the recorded input and clock, through
// the replay runner (replay/recording_player.h), at the pace it was
// recorded, in a fresh scratch folder holding the recorded start-up files.
// The host passes in what only it knows.

#include <cstdint>

struct WindowReplayHost {
    // The runner's frame pacer: waits until the frame's recorded time has
    // come, serving the host's events (Escape and closing the window reach
    // the runner, which ends the replay). `player` is the RecordingPlayer.
    void (*paceFrame)(uint32_t gapMs, void* player);
    // The recording was made without a sound device: the replay has none.
    void (*keepAudioClosed)();
    // Runs the game: its start, its turns in the blocking loop and its
    // shutdown. Returns the exit code; `*started` tells whether it came up.
    int (*runGame)(bool* started);
};

// Plays the recording at `path`. The replay's files never reach the
// player's own, and the replay itself is not recorded. Played to its end,
// it says on stdout whether it wrote what the recorded game wrote; then the
// scratch folder goes. Returns the game's exit code, or 2 when the
// recording cannot be played (said on stderr).
int ReplayInWindow(const char* path, const WindowReplayHost& host);
