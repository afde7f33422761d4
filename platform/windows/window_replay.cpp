// Watching a recording in the Windows game's window. The replay runner
// (replay/recording_player.h) gives the game its recorded input and clock
// through the game's taps; the window only shows each frame when its
// recorded time has come, serving its messages meanwhile (Escape and
// closing the window reach the runner, which ends the replay).

#include "platform/windows/win_host.h"

#include <mmsystem.h>

#include "replay/recording_player.h"

namespace {

LONGLONG g_due = 0;  // when the last frame was due, on the performance counter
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

}  // namespace

namespace winhost {

// Serves the window's messages until the frame is due or the replay was
// stopped.
void PaceReplayFrame(uint32_t gapMs, void* user) {
    const RecordingPlayer& player = *static_cast<const RecordingPlayer*>(user);
    if (!g_timerPeriodSet) {
        timeBeginPeriod(1);  // waits to the millisecond
        g_timerPeriodSet = true;
    }
    if (gapMs > kLongestGapMs) gapMs = kLongestGapMs;
    const LONGLONG frequency = Frequency();
    const LONGLONG now = Now();
    if (g_due == 0 || now > g_due + kLateMs * frequency / 1000) g_due = now;
    g_due += static_cast<LONGLONG>(gapMs) * frequency / 1000;
    for (;;) {
        ServeWindowMessages();
        if (player.Stopped()) return;
        const LONGLONG left = g_due - Now();
        if (left <= 0) return;
        const DWORD ms = static_cast<DWORD>(left * 1000 / frequency);
        MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void ShutdownReplay() {
    if (g_timerPeriodSet) timeEndPeriod(1);
    g_timerPeriodSet = false;
    g_due = 0;
}

}  // namespace winhost
