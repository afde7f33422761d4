// The game's sound from the outside: the driver plays a script and writes
// the mixed output; the tests read levels and timing from that file.

#include <cmath>
#include <string>
#include <vector>

#include "sound/dsound/limiter.h"
#include "tests/support/captured_audio.h"
#include "tests/support/sound_fixture.h"
#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

struct SoundRun {
    DriverRun run;
    CapturedAudio audio;
    std::vector<long long> ticks;  // of every `state` line, in order
    std::vector<nlohmann::json> boxes;
};

SoundRun Play(const std::string& script, std::vector<std::string> options = {}) {
    TempDir dir;
    options.push_back("--audio-out");
    options.push_back("mixed.wav");
    SoundRun r;
    r.run = RunDriver(script, options);
    EXPECT_EQ(r.run.exitCode, 0) << r.run.errors;
    for (const auto& s : r.run.States()) r.ticks.push_back(s["tick"].get<long long>());
    r.boxes = r.run.With("messagebox");
    r.audio = ReadCapturedAudio(dir.File("mixed.wav"));
    EXPECT_TRUE(r.audio.valid);
    EXPECT_EQ(r.audio.rate, 44100u);
    return r;
}

// Into a round, two seconds after START; the menu's START item is selected.
const std::string kInRound = ScriptToMenu() + "move 320 405\nclick 320 405\nframes 130\n";
// The shot's wave lasts 0.62 s: 27342 frames at 44100 Hz.
constexpr size_t kShotFrames = 27342;

double Db(double ratio) { return 20.0 * std::log10(ratio); }

TEST(SoundE2e, ShotsArePannedAndTurnedDownByTheirScreenPosition) {
    // A reference shot at the middle (pan 0, volume -240), then the two
    // corners, each heard alone.
    const SoundRun r = Play(kInRound + "state\nclick 320 240\nframes 60\n" +
                            "state\nclick 0 0\nframes 60\n" + "state\nclick 639 479\nframes 60\n");
    ASSERT_EQ(r.ticks.size(), 3u);
    std::vector<double> left;
    std::vector<double> right;
    for (long long tick : r.ticks) {
        const size_t at = r.audio.FrameAt(tick);
        // Heard from the click on, after the limiter's delay.
        const size_t onset = r.audio.FirstSound(at > 500 ? at - 500 : 0);
        EXPECT_GE(onset, at + kLimiterDelay);
        EXPECT_LE(onset, at + kLimiterDelay + 20);
        left.push_back(ChannelRms(r.audio.stereo, 0, at, at + kShotFrames));
        right.push_back(ChannelRms(r.audio.stereo, 1, at, at + kShotFrames));
        EXPECT_EQ(r.audio.LastSoundBefore(at + kShotFrames + 2000) <= at + kShotFrames + 200, true);
    }
    ASSERT_GT(left[0], 1000.0);
    EXPECT_NEAR(Db(left[0] / right[0]), 0.0, 0.05);
    // (0, 0): pan -960, volume -480 against the reference's -240.
    EXPECT_NEAR(Db(left[1] / left[0]), -2.4, 0.1);
    EXPECT_NEAR(Db(right[1] / right[0]), -12.0, 0.1);
    // (639, 479): pan 957, volume -1. The right channel peaks at full scale
    // and meets the limiter, which turns both channels down alike: the
    // balance holds exactly, the level may only fall a little short.
    EXPECT_NEAR(Db(left[2] / right[2]), -9.57, 0.05);
    EXPECT_LE(Db(right[2] / right[0]), 2.39 + 0.05);
    EXPECT_GE(Db(right[2] / right[0]), 2.39 - 0.6);
}

TEST(SoundE2e, AOneBufferSoundAskedForAgainWithinItsLengthIsDropped) {
    // The cry's rule (one buffer: a request while it sounds is dropped) on
    // the ratchet, which F11 plays at will (0.16 s): a repeat 80 ms later
    // changes nothing, one 240 ms later plays again.
    const std::string menu = ScriptToMenu() + "frames 30\n";
    const SoundRun once = Play(menu + "key F11\nframes 5\nframes 30\n");
    const SoundRun twice = Play(menu + "key F11\nframes 5\nkey F11\nframes 30\n");
    const SoundRun later = Play(menu + "key F11\nframes 15\nkey F11\nframes 20\n");
    EXPECT_EQ(once.audio.stereo, twice.audio.stereo);
    EXPECT_NE(once.audio.stereo, later.audio.stereo);
}

TEST(SoundE2e, FourQuickSelectsSoundTheFourthToItsEnd) {
    // Across the menu bands 48 ms apart: three buffers, so the fourth cuts
    // off the first; the fourth is heard from its move to the end of its
    // click, which is over within a tenth of a second.
    const SoundRun r = Play(ScriptToMenu() +
                            "frames 60\nmove 320 420\nframes 3\nmove 320 435\n"
                            "frames 3\nmove 320 450\nframes 3\nstate\nmove 320 405\nframes 60\n");
    ASSERT_EQ(r.ticks.size(), 1u);
    const size_t fourth = r.audio.FrameAt(r.ticks[0]);
    const size_t end = r.audio.LastSoundBefore(r.audio.Frames());
    const size_t heardFor = 4410;  // 0.1 s
    EXPECT_GT(end, fourth + heardFor / 2);
    EXPECT_LE(end, fourth + heardFor + kLimiterDelay);
    EXPECT_EQ(r.audio.FirstSound(end), r.audio.Frames());
}

TEST(SoundE2e, TheSongIsNeverHeard) {
    // Without the song loaded, the intro, menu and a round sound the same.
    const std::string script =
        kInRound + "click 100 100\nframes 20\nrclick 1 1\nframes 60\nkey F11\nframes 30\n";
    const SoundRun with = Play(script);
    const SoundRun without = Play(script, {"--without", "SONG"});
    ASSERT_EQ(without.boxes.size(), 1u);
    EXPECT_EQ(without.boxes[0]["messagebox"]["text"], "Cannot Load File Song from Resource");
    ASSERT_GT(with.audio.FirstSound(0), 0u);
    EXPECT_LT(with.audio.FirstSound(0), with.audio.Frames());
    EXPECT_EQ(with.audio.stereo, without.audio.stereo);
}

TEST(SoundE2e, WithoutLeerOneMessageAndEverythingElseStillSounds) {
    std::string script = kInRound;
    for (int i = 0; i < 5; ++i) script += "click 320 240\nframes 4\n";
    script += "frames 60\nstate\nclick 320 240\nframes 20\nrclick 1 1\nframes 30\n";
    const SoundRun normal = Play(script);
    const SoundRun without = Play(script, {"--without", "LEER"});
    EXPECT_TRUE(normal.boxes.empty());
    ASSERT_EQ(without.boxes.size(), 1u);
    EXPECT_EQ(without.boxes[0]["messagebox"]["caption"], "ZORVA Error");
    EXPECT_EQ(without.boxes[0]["messagebox"]["text"], "Cannot Load File Waffe Leer from Resource");

    // Intro, shots and all are the same up to the empty click; then only
    // the run with the wave clicks, and both reload alike afterwards.
    ASSERT_EQ(without.ticks.size(), 1u);
    const size_t click = without.audio.FrameAt(without.ticks[0]);
    ASSERT_EQ(normal.audio.Frames(), without.audio.Frames());
    EXPECT_TRUE(std::equal(normal.audio.stereo.begin(), normal.audio.stereo.begin() + 2 * click,
                           without.audio.stereo.begin()));
    EXPECT_GT(ChannelPeak(normal.audio.stereo, 0, click, click + 4000), 1000);
    EXPECT_EQ(ChannelPeak(without.audio.stereo, 0, click, click + 4000), 0);
    const size_t reload = click + 20 * 16 * 44;
    EXPECT_GT(ChannelPeak(without.audio.stereo, 0, reload, reload + 8000), 1000);
}

TEST(SoundE2e, EveryFailedSetUpStepGivesASilentGameWithoutAMessage) {
    const std::string script = kInRound + "click 320 240\nframes 60\nkey F2\nstate\n";
    const std::vector<std::vector<std::string>> cases = {{"--no-sound"},
                                                         {"--fail", "acmMetrics"},
                                                         {"--fail", "DirectSoundCreate"},
                                                         {"--fail", "SoundCooperativeLevel"},
                                                         {"--fail", "CreatePrimaryBuffer"}};
    for (const auto& options : cases) {
        const SoundRun r = Play(script, options);
        EXPECT_TRUE(r.boxes.empty()) << options.back();
        EXPECT_EQ(r.audio.FirstSound(0), r.audio.Frames()) << options.back();
        const auto states = r.run.States();
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0]["soundAvailable"], 0) << options.back();
        EXPECT_EQ(states[0]["soundOn"], 0) << options.back();  // F2 changed nothing
    }
}

TEST(SoundE2e, F2MutesAndUnmutes) {
    const SoundRun r = Play(kInRound + "key F2\nstate\nclick 320 240\nframes 60\n" +
                            "key F2\nstate\nclick 320 240\nframes 60\n");
    const auto states = r.run.States();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["soundOn"], 0);
    EXPECT_EQ(states[1]["soundOn"], 1);
    const size_t muted = r.audio.FrameAt(r.ticks[0]);
    const size_t unmuted = r.audio.FrameAt(r.ticks[1]);
    // Nothing from the muted shot; the second is heard from its click on.
    const size_t heard = r.audio.FirstSound(muted);
    EXPECT_GE(heard, unmuted + kLimiterDelay);
    EXPECT_LE(heard, unmuted + kLimiterDelay + 20);
}

}  // namespace
