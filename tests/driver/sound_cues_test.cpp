// The sounds the input rules play, heard in the driver's mixed audio: two
// runs that differ only in one input give the same audio up to that input,
// and differ after it exactly when the input plays a sound.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr size_t WAV_HEADER = 44;
constexpr uint32_t START_TICK = 1000000;  // the driver's default

struct Heard {
    std::string audio;  // the WAV file
    long long tick;     // virtual time at the marked input
};

// Runs `before`, prints the state (its tick marks the input), then `input`
// and `after`, with the mixed sound written to a file.
Heard Run(const std::string& before, const std::string& input, const std::string& after) {
    TempDir dir;
    const DriverRun run =
        RunDriver(before + "state\n" + input + after, {"--audio-out", "mixed.wav"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    Heard h{};
    EXPECT_FALSE(run.States().empty());
    if (!run.States().empty()) h.tick = run.States()[0]["tick"].get<long long>();
    EXPECT_TRUE(ReadFileBytes(dir.File("mixed.wav"), &h.audio));
    return h;
}

// Where two mixes first differ, in bytes after the header; npos when equal.
size_t FirstDifference(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = WAV_HEADER; i < n; ++i)
        if (a[i] != b[i]) return i - WAV_HEADER;
    return a.size() == b.size() ? std::string::npos : n - WAV_HEADER;
}

// The byte offset of the mix at a virtual time (16-bit stereo, 44100 Hz).
size_t OffsetAt(long long tick) {
    return static_cast<size_t>((tick - START_TICK) * 44100 / 1000) * 4;
}

void ExpectHeard(const std::string& before, const std::string& input, const std::string& after,
                 bool heard) {
    const Heard with = Run(before, input, after);
    const Heard without = Run(before, "", after);
    ASSERT_GT(with.audio.size(), WAV_HEADER + OffsetAt(with.tick));
    const size_t diff = FirstDifference(with.audio, without.audio);
    if (!heard) {
        EXPECT_EQ(diff, std::string::npos) << input;
        return;
    }
    ASSERT_NE(diff, std::string::npos) << input << " made no sound";
    EXPECT_GE(diff + 4 * 441, OffsetAt(with.tick)) << input << " was heard too early";
}

const std::string kInRound = ScriptToMenu() + "move 320 405\nclick 320 405\nframes 130\n";

TEST(SoundCues, EmptyGunClicks) {
    std::string fiveShots;
    for (int i = 0; i < 5; ++i) fiveShots += "click 20 20\n";
    ExpectHeard(kInRound + fiveShots + "frames 60\n", "click 20 20\n", "frames 30\n", true);
}

TEST(SoundCues, ReloadWithAFullGunIsSilent) {
    ExpectHeard(kInRound + "frames 60\n", "rclick 20 20\n", "frames 30\n", false);
}

TEST(SoundCues, TypedUmlautStillClicks) {
    const std::string toNameEntry = kInRound + "frames 7100\n";
    ExpectHeard(toNameEntry, "char 228\n", "frames 30\n", true);
}

TEST(SoundCues, MenuBandChangeClicksOnlyAcrossBands) {
    const std::string inMenu = ScriptToMenu() + "move 320 405\nframes 60\n";
    ExpectHeard(inMenu, "move 320 412\n", "frames 30\n", false);
    ExpectHeard(inMenu, "move 320 420\n", "frames 30\n", true);
}

TEST(SoundCues, F2SwitchesSoundOnlyWithADevice) {
    const struct {
        std::vector<std::string> options;
        int available, afterOne, afterTwo;
    } cases[] = {{{}, 1, 0, 1}, {{"--no-sound"}, 0, 0, 0}};
    for (const auto& c : cases) {
        TempDir dir;
        const DriverRun run =
            RunDriver("frames 5\nstate\nkey F2\nstate\nkey F2\nstate\n", c.options);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const auto s = run.States();
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0]["soundAvailable"], c.available);
        EXPECT_EQ(s[0]["soundOn"], c.available);
        EXPECT_EQ(s[1]["soundOn"], c.afterOne);
        EXPECT_EQ(s[2]["soundOn"], c.afterTwo);
    }
}

}  // namespace
