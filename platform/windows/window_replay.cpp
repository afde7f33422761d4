// Watching a recording in the Windows game's window. The game's input and
// clock come from the recording, each frame shown when its recorded time
// has come; the player's input reaches the game no more. Escape or closing
// the window ends the replay: the game is asked to close.

#include "platform/windows/win_host.h"

#include <mmsystem.h>

#include "platform/host.h"
#include "replay/recording_player.h"

namespace {

RecordingPlayer* g_player = nullptr;
uint32_t g_ticks = 0;
LONGLONG g_due = 0;  // when the last frame was due, on the performance counter
bool g_stopped = false;
bool g_ended = false;
bool g_timerPeriodSet = false;

// Frames are shown as far apart as they were recorded, up to a second: a
// longer gap is time the recorded game ran no frames, which would only
// show a still picture. Behind by more than a quarter of a second, the
// replay goes on from now instead of rushing frames to catch up.
constexpr uint32_t kLongestGapMs = 1000;
constexpr LONGLONG kLateMs = 250;

LONGLONG Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

LONGLONG Frequency() {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
}

void Stop() {
    if (g_stopped) return;
    g_stopped = true;
    host::PostClose();
}

// Serves the window's messages until the frame's time or until the replay
// is stopped.
void WaitUntil(LONGLONG due) {
    const LONGLONG frequency = Frequency();
    for (;;) {
        winhost::ServeWindowMessages();
        if (g_stopped) return;
        const LONGLONG left = due - Now();
        if (left <= 0) return;
        const DWORD ms = static_cast<DWORD>(left * 1000 / frequency);
        MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace

namespace winhost {

void StartReplay(RecordingPlayer* player, uint32_t firstTick) {
    g_player = player;
    g_ticks = firstTick;
    g_due = 0;
    g_stopped = false;
    g_ended = false;
    if (!g_timerPeriodSet) {
        timeBeginPeriod(1);  // waits to the millisecond
        g_timerPeriodSet = true;
    }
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
            // The recording ends (or was cut short): the game is closed,
            // so that its files are saved.
            g_ended = true;
            host::PostClose();
            return;
        case ReplayStep::Kind::Frame:
            break;
    }
    uint32_t gapMs = step.tick - g_ticks;  // the clock wraps as the game's does
    if (gapMs > kLongestGapMs) gapMs = kLongestGapMs;
    const LONGLONG frequency = Frequency();
    const LONGLONG now = Now();
    if (g_due == 0 || now > g_due + kLateMs * frequency / 1000) g_due = now;
    g_due += static_cast<LONGLONG>(gapMs) * frequency / 1000;
    WaitUntil(g_due);
    g_ticks = step.tick;
}

bool ReplayTakesMessage(UINT message, WPARAM wParam) {
    if (!g_player) return false;
    switch (message) {
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) Stop();
            return true;
        case WM_CLOSE:
            Stop();
            return true;
        case WM_SYSKEYDOWN:
            // Alt+Enter and Alt+F4 keep their meaning for the window.
            return wParam != VK_RETURN && wParam != VK_F4;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_CHAR:
            return true;  // the recording's input, not the player's
        default:
            return false;
    }
}

void ShutdownReplay() {
    if (g_timerPeriodSet) timeEndPeriod(1);
    g_timerPeriodSet = false;
    g_player = nullptr;
}

}  // namespace winhost
