// The frame driver and the round seen from outside, through zorva-headless.

#include <gtest/gtest.h>

#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

// Drives the headless game with small scripts and checks the JSON lines it prints. Each "state"
// command adds one entry to States(), in script order, so the indices in the checks follow the
// order of the commands. A frame advances the tick by 16 ms, and the expected counters follow from
// how often the game's clocks have fired by a given frame.
TEST(FrameDriver, FirstFrameFiresTheClocksAndShowsTheTitle) {
    TempDir dir;
    const DriverRun run = RunDriver("frames 1\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto states = run.States();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["tick"], 1000016);
    EXPECT_EQ(states[0]["state"], 10);
    EXPECT_EQ(states[0]["introStep"], -29);  // the 100-ms clock fired
    EXPECT_EQ(states[0]["drops"], 0);        // the second fired, but no drops in the intro
    EXPECT_EQ(states[0]["presents"], 1);
}

TEST(FrameDriver, IntroReachesTheMenuOnTheSameFrameAcrossTheTickWrap) {
    // The second start reaches 2^32 after 81 frames (1296 / 16) and the third after 331 (5296 /
    // 16), so both wraps fall inside the intro.
    for (const char* start : {"1000000", "4294966000", "4294962000"}) {
        TempDir dir;
        // The 100-ms clock fires in frame 1 and every 7th after it. 89 firings take introStep from
        // -30 to 59, and the 90th, at frame 1 + 89 * 7 = 624, opens the menu and sets it back to
        // -30.
        const std::string script =
            "frames " + std::to_string(kMenuFrame - 1) + "\nstate\nframes 1\nstate\n";
        const DriverRun run = RunDriver(script, {"--start-tick", start});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const auto states = run.States();
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(states[0]["state"], 10) << "start " << start;
        EXPECT_EQ(states[0]["introStep"], 59) << "start " << start;
        EXPECT_EQ(states[1]["state"], 3) << "start " << start;
        EXPECT_EQ(states[1]["introStep"], -30) << "start " << start;
    }
}

TEST(FrameDriver, InactiveApplicationRunsNoFramesAndResumesWithEachClockOnce) {
    TempDir dir;
    const DriverRun run =
        RunDriver("frames 10\nstate\nactivate 0\nframes 100\nstate\nactivate 1\nframes 1\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto s = run.States();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1]["presents"], s[0]["presents"]);
    // Time goes on while inactive: 100 frames of 16 ms.
    EXPECT_EQ(s[1]["tick"].get<long>() - s[0]["tick"].get<long>(), 1600);
    EXPECT_EQ(s[1]["introStep"], s[0]["introStep"]);
    EXPECT_EQ(s[2]["presents"].get<long>(), s[1]["presents"].get<long>() + 1);
    // 1600 ms have passed since the pause began, yet the clock fires once and does not catch up on
    // sixteen periods.
    EXPECT_EQ(s[2]["introStep"].get<long>(), s[1]["introStep"].get<long>() + 1);
}

TEST(FrameDriver, RoundLaunchesOneFigureASecondAndEndsAtTheHundredEleventhTick) {
    TempDir dir;
    // From the menu, START; every second of the round, one state line.
    std::string script = "frames " + std::to_string(kMenuFrame) + "\nclick 320 405\nstate\n";
    // 1008 ms is just over a second, so neighbouring state lines are at most one round second
    // apart; 120 of them outlast the lead-in and the round.
    for (int i = 0; i < 120; ++i) script += "frames 63\nstate\n";  // 1008 ms
    const DriverRun run = RunDriver(script);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto s = run.States();
    ASSERT_EQ(s[0]["state"], 5);  // the lead-in
    int lastLaunched = 0;
    int lastSeconds = 0;
    bool ended = false;
    for (size_t i = 1; i < s.size(); ++i) {
        const int launched = s[i]["launched"];
        const int seconds = s[i]["seconds"];
        if (s[i]["state"] == 2) {
            ended = true;
            EXPECT_EQ(seconds, 111);
            EXPECT_EQ(launched, 100);
            break;
        }
        // Lines from the lead-in have no round to check yet.
        if (s[i]["state"] != 0) continue;
        EXPECT_GE(seconds, lastSeconds);
        EXPECT_LE(seconds - lastSeconds, 1);
        // At second 37, 37 figures are out; from second 100 on, the number stays at 100.
        EXPECT_EQ(launched, seconds < 100 ? seconds : 100);
        lastLaunched = launched;
        lastSeconds = seconds;
    }
    // Without this, a round that never ended would pass, as the loop would simply run out of
    // lines.
    EXPECT_TRUE(ended);
    EXPECT_EQ(lastLaunched, 100);
}

TEST(FrameDriver, FiguresRiseFromBelowTheScreenOnTheFirstTick) {
    TempDir dir;
    // The lead-in takes 70 of the 130 frames, which leaves 60 in the round, fewer than the 63 to
    // the second tick. Only the first figure has been launched.
    const std::string script =
        "frames " + std::to_string(kMenuFrame) + "\nclick 320 405\nframes 130\nobjects\nstate\n";
    const DriverRun run = RunDriver(script);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto objects = run.With("objects");
    ASSERT_EQ(objects.size(), 1u);
    const auto& list = objects[0]["objects"];
    ASSERT_GE(list.size(), 1u);
    const auto& first = list[0];
    EXPECT_EQ(first["slot"], 0);
    EXPECT_EQ(first["kind"], 0);
    EXPECT_GE(first["x"].get<double>(), 271.0 - 30);
    EXPECT_LT(first["y"].get<double>(), 490.0);  // it has been rising
    EXPECT_GT(first["vy"].get<double>(), 0.0);
    EXPECT_EQ(first["anim"], 0);
}

}  // namespace
