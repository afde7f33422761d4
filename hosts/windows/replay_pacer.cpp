// The Windows window's pace while a recording is watched in it
// (hosts/window_replay.h): the replay runner (replay/recording_player.h)
// gives the game its recorded input and clock through the game's taps; the
// window only shows each frame when its recorded time has come, serving its
// messages meanwhile (Escape and closing the window reach the runner,
// which ends the replay).

#include "hosts/windows/win_host.h"

#include "replay/recording_player.h"
#include "replay/replay_pace.h"

namespace {

replay::ReplayPace g_pace;  // on NowNs

// The performance counter in nanoseconds, without overflowing on a
// counter of many days.
uint64_t NowNs() {
    LARGE_INTEGER t;
    LARGE_INTEGER f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    const uint64_t ticks = static_cast<uint64_t>(t.QuadPart);
    const uint64_t frequency = static_cast<uint64_t>(f.QuadPart);
    return ticks / frequency * 1000000000u + ticks % frequency * 1000000000u / frequency;
}

}  // namespace

namespace winhost {

// Serves the window's messages until the frame is due or the replay was
// stopped.
void PaceReplayFrame(uint32_t gapMs, void* user) {
    const replay::RecordingPlayer& player = *static_cast<const replay::RecordingPlayer*>(user);
    UseFineTimer();
    const uint64_t due = g_pace.Next(NowNs(), gapMs);
    for (;;) {
        ServeWindowMessages();
        if (player.Stopped()) return;
        const uint64_t now = NowNs();
        if (now >= due) return;
        const DWORD ms = static_cast<DWORD>((due - now) / 1000000u);
        MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void ShutdownReplay() { g_pace.Reset(); }

}  // namespace winhost
