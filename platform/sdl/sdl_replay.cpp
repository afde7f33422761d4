#include "platform/sdl/sdl_replay.h"

#include "platform/host.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/window_mode.h"

namespace {

RecordingPlayer* g_player = nullptr;
uint32_t g_ticks = 0;
uint64_t g_dueNs = 0;  // when the last frame was due, on MonotonicNs
bool g_stopped = false;
bool g_ended = false;

// Frames are shown as far apart as they were recorded, up to a second: a
// longer gap is time the recorded game ran no frames (inactive, a box on
// the screen), which would only show a still picture.
constexpr uint32_t kLongestGapMs = 1000;
// Behind by more than this (a slow host, a box held open), the replay goes
// on from now instead of rushing frames to catch up.
constexpr uint64_t kLateNs = 250000000u;

void Stop() {
    if (g_stopped) return;
    g_stopped = true;
    host::PostClose();
}

// Serves host events until the deadline or until the replay is stopped. A
// press ends the host's frame wait early; a replay waits on for its frame.
void WaitUntil(uint64_t deadlineNs) {
    while (!g_stopped && sdlhost::WaitForFrameTime(deadlineNs, sdlhost::MonotonicNs)) {
    }
    if (!g_stopped) sdlhost::SleepUntil(deadlineNs);
}

}  // namespace

namespace sdlhost {

void StartReplay(RecordingPlayer* player, uint32_t firstTick) {
    g_player = player;
    g_ticks = firstTick;
    g_dueNs = 0;
    g_stopped = false;
    g_ended = false;
}

bool Replaying() { return g_player != nullptr; }
bool ReplayStopped() { return g_stopped; }
bool ReplayFeeding() { return g_player && !g_stopped && !g_ended; }
uint32_t ReplayTicks() { return g_ticks; }

void StepReplay() {
    if (!ReplayFeeding()) return;
    const ReplayStep step = g_player->Next();
    switch (step.kind) {
        case ReplayStep::Kind::InputPosted:
            return;
        case ReplayStep::Kind::End:
            // A recording cut short (the recorded game crashed): the game
            // is closed as by the system, so that its files are saved.
            g_ended = true;
            host::PostClose();
            return;
        case ReplayStep::Kind::Frame:
            break;
    }
    uint32_t gapMs = step.tick - g_ticks;  // the clock wraps as the game's does
    if (gapMs > kLongestGapMs) gapMs = kLongestGapMs;
    const uint64_t now = MonotonicNs();
    if (g_dueNs == 0 || now > g_dueNs + kLateNs) g_dueNs = now;
    g_dueNs += static_cast<uint64_t>(gapMs) * 1000000u;
    WaitUntil(g_dueNs);
    g_ticks = step.tick;
}

void ReplayHostEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (HandleWindowModeKey(e.key)) break;
            if (e.key.keysym.sym == SDLK_ESCAPE) Stop();
            break;
        case SDL_QUIT:
            Stop();
            break;
        case SDL_WINDOWEVENT:
            OnPictureEvent(e.window);
            break;
        case SDL_RENDER_DEVICE_RESET:
            // Only the window's texture is made anew: the recording holds
            // the display losses the game itself went through.
            RecreateFrameTexture();
            break;
        default:
            break;  // focus, pointer and keys belong to the recording
    }
}

}  // namespace sdlhost
