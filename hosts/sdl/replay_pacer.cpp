#include "hosts/sdl/replay_pacer.h"

#include "hosts/sdl/sdl_video.h"
#include "replay/recording_player.h"
#include "replay/replay_pace.h"

namespace {

replay::ReplayPace g_pace;  // on MonotonicNs

}  // namespace

namespace sdlhost {

// Serves host events until the frame is due or the replay was stopped. A
// press ends the host's frame wait early; a replay waits on for its frame.
void PaceReplayFrame(uint32_t gapMs, void* user) {
    const replay::RecordingPlayer& player = *static_cast<const replay::RecordingPlayer*>(user);
    const uint64_t due = g_pace.Next(MonotonicNs(), gapMs);
    while (!player.Stopped() && WaitForFrameTime(due, MonotonicNs)) {
    }
    if (!player.Stopped()) SleepUntil(due);
}

}  // namespace sdlhost
