#include "hosts/sdl/present_pacer.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kMs = 1000000;
constexpr uint64_t kPeriod = 1000000000ull / 60;

enum class Host { WaitsForRefresh, ClaimsButReturns, NoVsync };

struct PacedRun {
    double lastSecondRate;  // presents in the last simulated second
    bool pacing;
    int sleeps;  // calls that asked for a sleep
};

// Which frames leave the last picture showing instead of presenting.
enum class Shown { Every, EveryOther, None };

// Frames of `workNs` each on a host that waits for the refresh or not, for
// three simulated seconds; counts the frames of the last second.
PacedRun Simulate(Host host, uint64_t workNs, Shown shown = Shown::Every) {
    sdlhost::PresentPacer pacer(kPeriod, host != Host::NoVsync);
    uint64_t now = 5000 * kMs;  // an arbitrary clock start
    const uint64_t end = now + 3000 * kMs;
    PacedRun run{0, false, 0};
    int lastSecond = 0;
    for (int frame = 0; now < end; ++frame) {
        now += workNs;
        const bool presents =
            shown == Shown::Every || (shown == Shown::EveryOther && frame % 2 == 0);
        if (presents && host == Host::WaitsForRefresh) now = (now / kPeriod + 1) * kPeriod;
        if (end - now < 1000 * kMs) ++lastSecond;
        if (!presents) {
            const uint64_t wake = pacer.AfterSkippedPresent(now);
            EXPECT_GT(wake, now);
            EXPECT_LE(wake, now + kPeriod);
            if (host == Host::WaitsForRefresh && shown == Shown::EveryOther) {
                EXPECT_EQ(wake % kPeriod, 0u) << "off the refresh";
            }
            now = wake;
            continue;
        }
        if (const uint64_t wake = pacer.AfterPresent(now)) {
            ++run.sleeps;
            EXPECT_GT(wake, now);
            now = wake;
        }
    }
    run.lastSecondRate = lastSecond;
    run.pacing = pacer.Pacing();
    return run;
}

struct PaceCase {
    const char* what;
    Host host;
    uint64_t workNs;
    double minRate, maxRate;
    bool pacing;
};

TEST(PresentPacer, KeepsTheLoopAtTheRefresh) {
    const PaceCase cases[] = {
        {"real vsync, light frames", Host::WaitsForRefresh, 2 * kMs, 59, 61, false},
        {"real vsync, heavy frames", Host::WaitsForRefresh, 20 * kMs, 29, 31, false},
        {"vsync claimed, not given", Host::ClaimsButReturns, 1 * kMs, 59, 61, true},
        {"no vsync", Host::NoVsync, 1 * kMs, 59, 61, true},
        {"no vsync, frames slower than the refresh", Host::NoVsync, 30 * kMs, 33, 34, true},
    };
    for (const PaceCase& c : cases) {
        const PacedRun run = Simulate(c.host, c.workNs);
        EXPECT_GE(run.lastSecondRate, c.minRate) << c.what;
        EXPECT_LE(run.lastSecondRate, c.maxRate) << c.what;
        EXPECT_EQ(run.pacing, c.pacing) << c.what;
        if (!c.pacing) {
            EXPECT_EQ(run.sleeps, 0) << c.what;
        }
    }
}

// Frames that present nothing new wait for the refresh themselves: the
// loop keeps its rate whether every other frame or none is presented, and
// on a host that waits, the next present meets the refresh it would have.
TEST(PresentPacer, FramesLeftShowingKeepTheRate) {
    const Host hosts[] = {Host::WaitsForRefresh, Host::ClaimsButReturns, Host::NoVsync};
    for (Host host : hosts) {
        for (Shown shown : {Shown::EveryOther, Shown::None}) {
            const PacedRun run = Simulate(host, 2 * kMs, shown);
            EXPECT_GE(run.lastSecondRate, 59) << static_cast<int>(host);
            EXPECT_LE(run.lastSecondRate, 61) << static_cast<int>(host);
        }
    }
}

// A frame left showing long after the last present (the game was inactive)
// sleeps less than a period, to a refresh in the old schedule's phase.
TEST(PresentPacer, FrameLeftShowingAfterAPauseKeepsThePhase) {
    sdlhost::PresentPacer pacer(kPeriod, true);
    const uint64_t presented = 7 * kPeriod;
    EXPECT_EQ(pacer.AfterPresent(presented), 0u);
    const uint64_t now = presented + 10000 * kMs + 3 * kMs;
    const uint64_t wake = pacer.AfterSkippedPresent(now);
    EXPECT_GT(wake, now);
    EXPECT_LE(wake, now + kPeriod);
    EXPECT_EQ((wake - presented) % kPeriod, 0u);
    EXPECT_EQ(pacer.AfterSkippedPresent(wake), wake + kPeriod);
}

// A frame that came late starts the schedule anew: no burst of frames to
// catch up afterwards.
TEST(PresentPacer, LateFrameDoesNotCauseABurst) {
    sdlhost::PresentPacer pacer(kPeriod, false);
    uint64_t now = 1000 * kMs;
    EXPECT_EQ(pacer.AfterPresent(now), 0u);
    now += kMs;
    EXPECT_EQ(pacer.AfterPresent(now), 1000 * kMs + kPeriod);
    now = 1000 * kMs + kPeriod + 200 * kMs;  // a long stall
    EXPECT_EQ(pacer.AfterPresent(now), 0u);
    EXPECT_EQ(pacer.AfterPresent(now + kMs), now + kPeriod);
}

// Time spent away from presenting (an inactive game) is no evidence either
// way: a vsync host stays unpaced.
TEST(PresentPacer, PauseBetweenPresentsKeepsVsyncTrusted) {
    sdlhost::PresentPacer pacer(kPeriod, true);
    uint64_t now = 0;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pacer.AfterPresent(now += kPeriod), 0u);
    now += 10000 * kMs;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(pacer.AfterPresent(now += kPeriod), 0u);
    EXPECT_FALSE(pacer.Pacing());
}

}  // namespace
