#include "platform/sdl/sdl_replay.h"

#include "platform/host_events.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/window_mode.h"

namespace {

sdlhost::ReplayFeed g_feed = nullptr;
void* g_user = nullptr;
uint32_t g_ticks = 0;
uint64_t g_dueNs = 0;  // when the last frame was due, on SDL's counter
bool g_stopped = false;
bool g_ended = false;

// Frames are shown as far apart as they were recorded, up to a second: a
// longer gap is time the recorded game ran no frames (inactive, a box on
// the screen), which would only show a still picture.
constexpr uint32_t kLongestGapMs = 1000;
// Behind by more than this (a slow host, a box held open), the replay goes
// on from now instead of rushing frames to catch up.
constexpr uint64_t kLateNs = 250000000u;

uint64_t NowNs() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t count = SDL_GetPerformanceCounter();
    return count / frequency * 1000000000u + count % frequency * 1000000000u / frequency;
}

void Stop() {
    if (g_stopped) return;
    g_stopped = true;
    platform::PostClose();
}

// Serves host events until the deadline or until the replay is stopped.
void WaitUntil(uint64_t deadlineNs) {
    while (!g_stopped) {
        const uint64_t now = NowNs();
        if (now >= deadlineNs) return;
        const int ms = static_cast<int>((deadlineNs - now + 999999u) / 1000000u);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, ms)) sdlhost::ReplayHostEvent(e);
    }
}

}  // namespace

namespace sdlhost {

void StartReplay(ReplayFeed feed, void* user, uint32_t firstTick) {
    g_feed = feed;
    g_user = user;
    g_ticks = firstTick;
    g_dueNs = 0;
    g_stopped = false;
    g_ended = false;
}

bool Replaying() { return g_feed != nullptr; }
bool ReplayStopped() { return g_stopped; }
bool ReplayFeeding() { return g_feed && !g_stopped && !g_ended; }
uint32_t ReplayTicks() { return g_ticks; }

bool StepReplay() {
    if (!ReplayFeeding()) return false;
    uint32_t tick = g_ticks;
    switch (g_feed(g_user, &tick)) {
        case FeedStep::Input:
            return true;
        case FeedStep::End:
            // A recording cut short (the recorded game crashed): the game
            // is closed as by the system, so that its files are saved.
            g_ended = true;
            platform::PostClose();
            return true;
        case FeedStep::Frame:
            break;
    }
    uint32_t gapMs = tick - g_ticks;  // the clock wraps as the game's does
    if (gapMs > kLongestGapMs) gapMs = kLongestGapMs;
    const uint64_t now = NowNs();
    if (g_dueNs == 0 || now > g_dueNs + kLateNs) g_dueNs = now;
    g_dueNs += static_cast<uint64_t>(gapMs) * 1000000u;
    WaitUntil(g_dueNs);
    g_ticks = tick;
    return true;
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
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScaling();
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
