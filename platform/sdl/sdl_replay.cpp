#include "platform/sdl/sdl_replay.h"

#include "platform/sdl/sdl_video.h"
#include "replay/recording_player.h"

namespace {

uint64_t g_dueNs = 0;  // when the last frame was due, on MonotonicNs

// Frames are shown as far apart as they were recorded, up to a second: a
// longer gap is time the recorded game ran no frames (inactive, a box on
// the screen, a clock that went back), which would only show a still
// picture.
constexpr uint32_t kLongestGapMs = 1000;
// Behind by more than this (a slow host, a box held open), the replay goes
// on from now instead of rushing frames to catch up.
constexpr uint64_t kLateNs = 250000000u;

}  // namespace

namespace sdlhost {

// Serves host events until the frame is due or the replay was stopped. A
// press ends the host's frame wait early; a replay waits on for its frame.
void PaceReplayFrame(uint32_t gapMs, void* user) {
    const RecordingPlayer& player = *static_cast<const RecordingPlayer*>(user);
    if (gapMs > kLongestGapMs) gapMs = kLongestGapMs;
    const uint64_t now = MonotonicNs();
    if (g_dueNs == 0 || now > g_dueNs + kLateNs) g_dueNs = now;
    g_dueNs += static_cast<uint64_t>(gapMs) * 1000000u;
    while (!player.Stopped() && WaitForFrameTime(g_dueNs, MonotonicNs)) {
    }
    if (!player.Stopped()) SleepUntil(g_dueNs);
}

}  // namespace sdlhost
