// The mixer: DirectSound's pan and volume law on the output, resampling
// quality, the limiter's knee on loud sums, and gain changes without clicks.

#include <algorithm>
#include <cmath>
#include <vector>

#include "hosts/headless/headless.h"
#include "sound/dsound/limiter.h"
#include "tests/support/case_name.h"
#include "tests/support/sound_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int16_t kHalfScale = 16384;

struct LawCase {
    int32_t pan;
    int32_t volume;
    double leftDb;  // expected level of each channel against the source
    double rightDb;
};

class PanVolumeLawTest : public SoundDeviceTest, public ::testing::WithParamInterface<LawCase> {};

TEST_P(PanVolumeLawTest, PanAttenuatesTheOtherChannelAndVolumeBoth) {
    const LawCase c = GetParam();
    IDirectSoundBuffer* buffer =
        MakeFilledBuffer(device_, 1, 16, 22050, ConstantPcm16(kHalfScale, 2205));
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
    ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const std::vector<int16_t> mixed = MixFor(50);
    const double source = kHalfScale / 32768.0 * 32767.0;
    const double left = source * std::pow(10.0, c.leftDb / 20.0);
    const double right = source * std::pow(10.0, c.rightDb / 20.0);
    EXPECT_NEAR(ChannelRms(mixed, 0, 100, 2000), left, 0.6) << c.pan << " " << c.volume;
    EXPECT_NEAR(ChannelRms(mixed, 1, 100, 2000), right, 0.6) << c.pan << " " << c.volume;
    buffer->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Law, PanVolumeLawTest,
    ::testing::Values(LawCase{0, 0, 0.0, 0.0},
                      LawCase{-960, -480, -4.8, -14.4},  // a shot at the top left corner
                      LawCase{957, -1, -9.58, -0.01},    // at the bottom right corner
                      LawCase{2000, 0, -20.0, 0.0}, LawCase{-2000, -2000, -20.0, -40.0},
                      LawCase{10000, 0, -100.0, 0.0}, LawCase{0, -10000, -100.0, -100.0}),
    [](const ::testing::TestParamInfo<LawCase>& c) {
        return "Pan" + CaseNumber(c.param.pan) + "_Volume" + CaseNumber(c.param.volume);
    });

// A 1 kHz tone at 11025 Hz comes out as the same tone at 44100 Hz: right
// pitch, right level, and far less error than straight-line interpolation
// leaves (about -28 dB at this ratio).
TEST_F(SoundDeviceTest, ResamplesAToneCleanly) {
    constexpr uint32_t kRate = 11025;
    constexpr double kTone = 1000.0;
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < kRate; ++i) {
        const int16_t v =
            static_cast<int16_t>(std::lrint(16000.0 * std::sin(2 * kPi * kTone * i / kRate)));
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    IDirectSoundBuffer* buffer = MakeFilledBuffer(device_, 1, 16, kRate, bytes);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> mixed = MixFor(500);
    double error = 0;
    double signal = 0;
    for (size_t n = 100; n < 20000; ++n) {
        const double t = static_cast<double>(n - kLimiterDelay) / 44100.0;
        const double ideal = 16000.0 * 32767.0 / 32768.0 * std::sin(2 * kPi * kTone * t);
        const double e = mixed[2 * n] - ideal;
        error += e * e;
        signal += ideal * ideal;
    }
    EXPECT_LT(10 * std::log10(error / signal), -40.0);
    buffer->Release();
}

TEST_F(SoundDeviceTest, OneShotLastsItsLengthAtTheOutputRate) {
    // 2205 frames at 22050 Hz: 100 ms, 4410 output frames.
    IDirectSoundBuffer* buffer =
        MakeFilledBuffer(device_, 1, 16, 22050, ConstantPcm16(kHalfScale, 2205));
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> mixed = MixFor(150);
    EXPECT_GT(ChannelPeak(mixed, 0, 4408 + kLimiterDelay, 4409 + kLimiterDelay), kHalfScale - 2);
    EXPECT_EQ(ChannelPeak(mixed, 0, 4411 + kLimiterDelay, 6615), 0);
    buffer->Release();
}

std::vector<uint8_t> TonePcm16(double amplitude, double hz, uint32_t frames) {
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < frames; ++i) {
        const int16_t v = static_cast<int16_t>(
            std::lrint(amplitude * 32768.0 * std::sin(2 * kPi * hz * i / 44100.0)));
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    return bytes;
}

int LongestFlatRunNear(const std::vector<int16_t>& mixed, int level, size_t from, size_t to) {
    int longest = 0;
    int run = 0;
    for (size_t n = from + 1; n < to; ++n) {
        run =
            (mixed[2 * n] == mixed[2 * n - 2] && std::abs(mixed[2 * n]) > level - 50) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST_F(SoundDeviceTest, LoudSumsFollowTheKneeBelowTheCeiling) {
    // Three voices at 0.9 of full scale, a 441 Hz tone, sum to 2.7.
    const std::vector<uint8_t> bytes = TonePcm16(0.9, 441.0, 44100);
    IDirectSoundBuffer* voices[3];
    for (IDirectSoundBuffer*& v : voices) {
        v = MakeFilledBuffer(device_, 1, 16, 44100, bytes);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->Play(0, 0, 0), DS_OK);
    }
    const std::vector<int16_t> mixed = MixFor(500);
    const int ceiling = static_cast<int>(std::lrint(kLimiterCeiling * 32767));
    for (int16_t s : mixed) EXPECT_LT(std::abs(static_cast<int>(s)), ceiling);
    // The tone is turned down, not cut: its crests reach the knee's level for
    // a sum of 2.7 (about 0.964), and the waveform keeps its rounded tops.
    const double crest = LimiterCurve(2.7f) * 32767.0;
    EXPECT_NEAR(ChannelPeak(mixed, 0, 4410, 22050), crest, 4.0);
    EXPECT_LT(LongestFlatRunNear(mixed, static_cast<int>(crest), 4410, 22050), 3);
    for (IDirectSoundBuffer* v : voices) v->Release();
}

TEST_F(SoundDeviceTest, SumsBelowTheKneePassUnchanged) {
    // Two tones at 0.39 peak together at 0.78, just under the knee: the
    // output is their plain sum.
    IDirectSoundBuffer* a = MakeFilledBuffer(device_, 1, 16, 44100, TonePcm16(0.39, 441.0, 8820));
    IDirectSoundBuffer* b = MakeFilledBuffer(device_, 1, 16, 44100, TonePcm16(0.39, 441.0, 8820));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> mixed = MixFor(100);
    for (size_t n = 100; n < 4000; ++n) {
        const double t = static_cast<double>(n - kLimiterDelay);
        const double one = std::lrint(0.39 * 32768.0 * std::sin(2 * kPi * 441.0 * t / 44100.0));
        ASSERT_NEAR(mixed[2 * n], 2 * one / 32768.0 * 32767.0, 1.0) << n;
    }
    a->Release();
    b->Release();
}

TEST(LimiterCurveTest, PassesTheKneeSmoothlyAndNeverReachesTheCeiling) {
    EXPECT_EQ(LimiterCurve(0.5f), 0.5f);
    EXPECT_EQ(LimiterCurve(kLimiterKnee), kLimiterKnee);
    // Leaves the knee at slope 1 and keeps rising, ever more slowly.
    const float step = 1e-3f;
    EXPECT_NEAR((LimiterCurve(kLimiterKnee + step) - kLimiterKnee) / step, 1.0, 0.01);
    float last = kLimiterKnee;
    for (float peak = 0.85f; peak < 32.0f; peak *= 1.25f) {
        const float level = LimiterCurve(peak);
        EXPECT_GT(level, last) << peak;
        EXPECT_LT(level, kLimiterCeiling) << peak;
        last = level;
    }
}

TEST_F(SoundDeviceTest, GainIsBackAtOneAfterALoudBurstAndSilence) {
    // A loud sum pulls the gain down; after it ends and a second of silence,
    // a half-scale sound comes out at exactly its own level again.
    const std::vector<uint8_t> loud = TonePcm16(0.9, 441.0, 4410);
    IDirectSoundBuffer* voices[3];
    for (IDirectSoundBuffer*& v : voices) {
        v = MakeFilledBuffer(device_, 1, 16, 44100, loud);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->Play(0, 0, 0), DS_OK);
    }
    EXPECT_LT(ChannelPeak(MixFor(100), 0, 0, 4410), 32000);
    EXPECT_EQ(ChannelPeak(MixFor(1000), 0, 100, 44100), 0);
    IDirectSoundBuffer* quiet =
        MakeFilledBuffer(device_, 1, 16, 22050, ConstantPcm16(kHalfScale, 2205));
    ASSERT_NE(quiet, nullptr);
    ASSERT_EQ(quiet->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> mixed = MixFor(100);
    EXPECT_EQ(ChannelPeak(mixed, 0, 0, kLimiterDelay), 0);
    const int16_t level = static_cast<int16_t>(std::lrint(kHalfScale / 32768.0 * 32767.0));
    for (size_t n = kLimiterDelay + 10; n < 4000; ++n) ASSERT_EQ(mixed[2 * n], level) << n;
    for (IDirectSoundBuffer* v : voices) v->Release();
    quiet->Release();
}

TEST_F(SoundDeviceTest, PanChangeWhileSoundingGlidesInsteadOfJumping) {
    IDirectSoundBuffer* buffer =
        MakeFilledBuffer(device_, 1, 16, 22050, ConstantPcm16(kHalfScale, 22050));
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    MixFor(10);
    ASSERT_EQ(buffer->SetPan(10000), DS_OK);  // the left channel goes quiet
    const std::vector<int16_t> mixed = MixFor(20);
    int largestStep = 0;
    for (size_t n = 1; n < 400; ++n)
        largestStep = std::max(largestStep, std::abs(mixed[2 * n] - mixed[2 * n - 2]));
    EXPECT_LT(largestStep, 200);  // 16384 over 256 frames is 64 a frame
    EXPECT_GT(mixed[0], 16000);
    EXPECT_EQ(ChannelPeak(mixed, 0, 256 + kLimiterDelay, 882), 0);
    EXPECT_GT(ChannelPeak(mixed, 1, 256 + kLimiterDelay, 882), 16000);
    buffer->Release();
}

// A clock move of the clock's whole round (a recorded clock that went back
// by a millisecond) mixes only while something sounds: the voice ends and
// the limiter recovers as they would, the silence after costs nothing, and
// the next sound comes out the same as after a pause of a second. Each run
// has a fresh device, so both have the same history.
struct AfterAPause {
    std::vector<int16_t> next;  // the sound played after the pause
    uint64_t worked;            // frames the mixer worked through in the pause
    uint64_t rendered;          // frames the back end had written out in it
    bool stillPlaying;
};

AfterAPause PlayPauseAndPlay(uint32_t pauseMs, bool written) {
    IDirectSound* device = nullptr;
    EXPECT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    if (!device) return {};
    EXPECT_EQ(device->SetCooperativeLevel(SoundTestWindow(), DSSCL_NORMAL), DS_OK);
    // 0.1 s, loud enough for the limiter to turn it down.
    IDirectSoundBuffer* buffer = MakeFilledBuffer(device, 1, 16, 22050, ConstantPcm16(30000, 2205));
    AfterAPause result{};
    if (buffer) {
        EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
        const uint64_t before = device->FramesMixed();
        const uint64_t renderedBefore = headless::AudioFramesWritten();
        if (written)
            MixFor(pauseMs);
        else
            headless::AdvanceTicks(pauseMs);  // no sink: mixed, not written
        result.worked = device->FramesMixed() - before;
        result.rendered = headless::AudioFramesWritten() - renderedBefore;
        uint32_t status = 0;
        EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
        result.stillPlaying = (status & DSBSTATUS_PLAYING) != 0;
        EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
        result.next = MixFor(150);
    }
    device->Release();
    return result;
}

TEST_F(SoundDeviceTest, ALongClockMoveMixesOnlyUntilTheLastVoiceEnds) {
    device_->Release();
    device_ = nullptr;
    const AfterAPause pause = PlayPauseAndPlay(1000, true);
    const AfterAPause jump = PlayPauseAndPlay(0xFFFFFFFFu, false);
    EXPECT_FALSE(jump.stillPlaying);
    EXPECT_EQ(pause.rendered, 44100u);
    EXPECT_EQ(jump.rendered, 0u) << "the silence was written out";
    EXPECT_EQ(jump.worked, pause.worked);
    EXPECT_GE(jump.worked, 4410u);  // the voice itself was mixed
    EXPECT_LT(jump.worked, 44100u) << "the silence after the voice was mixed too";
    ASSERT_EQ(jump.next.size(), pause.next.size());
    ASSERT_FALSE(jump.next.empty());
    EXPECT_EQ(jump.next, pause.next);
}

}  // namespace

namespace {

struct AfterAMove {
    std::vector<int16_t> next;  // what the looping voice sounds like afterwards
    bool oneShotPlaying;
    bool loopPlaying;
};

// Two voices, a 10 s clock move without a sink, heard or not, then 50 ms
// of output. Quiet enough that the limiter passes it unchanged, so after
// its delay line (filled with what was mixed, or with nothing) only where
// the voices are shows in the output.
AfterAMove MoveOnTenSeconds(IDirectSound* device, bool heard) {
    std::vector<uint8_t> ramp;
    for (int i = 0; i < 1237; ++i) {  // a length no rate divides evenly
        const int16_t value = static_cast<int16_t>((i * 13) % 4000 - 2000);
        ramp.push_back(static_cast<uint8_t>(value & 0xFF));
        ramp.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    }
    IDirectSoundBuffer* loop = MakeFilledBuffer(device, 1, 16, 22050, ramp);
    IDirectSoundBuffer* once = MakeFilledBuffer(device, 1, 16, 11025, ConstantPcm16(1000, 30000));
    AfterAMove result{};
    if (!loop || !once) return result;
    EXPECT_EQ(loop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(once->Play(0, 0, 0), DS_OK);
    headless::SetAudioHeard(heard);
    headless::AdvanceTicks(1500);
    EXPECT_EQ(once->SetPan(-3000), DS_OK);  // a glide under way, then the rest
    headless::AdvanceTicks(8500);
    headless::SetAudioHeard(true);
    uint32_t status = 0;
    EXPECT_EQ(once->GetStatus(&status), DS_OK);
    result.oneShotPlaying = (status & DSBSTATUS_PLAYING) != 0;
    EXPECT_EQ(loop->GetStatus(&status), DS_OK);
    result.loopPlaying = (status & DSBSTATUS_PLAYING) != 0;
    const std::vector<int16_t> out = MixFor(50);
    if (out.size() > 2 * kLimiterDelay)
        result.next.assign(out.begin() + 2 * kLimiterDelay, out.end());
    loop->Release();
    once->Release();
    return result;
}

TEST_F(SoundDeviceTest, AMoveNobodyHearsLeavesTheVoicesWhereMixingLeavesThem) {
    const AfterAMove mixed = MoveOnTenSeconds(device_, true);
    device_->Release();
    ASSERT_EQ(DirectSoundCreate(nullptr, &device_, nullptr), DS_OK);
    ASSERT_EQ(device_->SetCooperativeLevel(SoundTestWindow(), DSSCL_NORMAL), DS_OK);
    const AfterAMove moved = MoveOnTenSeconds(device_, false);
    EXPECT_FALSE(moved.oneShotPlaying);
    EXPECT_EQ(moved.oneShotPlaying, mixed.oneShotPlaying);
    EXPECT_TRUE(moved.loopPlaying);
    ASSERT_FALSE(mixed.next.empty());
    EXPECT_EQ(moved.next, mixed.next);
}

}  // namespace
