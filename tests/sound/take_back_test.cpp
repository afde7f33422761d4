// Taking back mixed frames (sound/dsound/mix_marks.h): what is mixed again
// after a take-back, with a sound started there, is exactly what the mixer
// gives when the sound starts at that frame in the first place; a change
// the game made is never undone.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/sound_fixture.h"

namespace {

std::vector<int16_t> Mix(IDirectSound* device, int frames) {
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    device->Mix(out.data(), frames);
    return out;
}

std::vector<int16_t> Frames(const std::vector<int16_t>& stereo, int from, int to) {
    return std::vector<int16_t>(stereo.begin() + 2 * from, stereo.begin() + 2 * to);
}

// 16-bit mono saw teeth: every position sounds different, so a voice put
// back at the wrong place shows.
std::vector<uint8_t> SawPcm16(uint32_t frames, int step) {
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < frames; ++i) {
        const int16_t v = static_cast<int16_t>((static_cast<int>(i) * step) % 12000 - 6000);
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    return bytes;
}

// A looping hum at 22050 Hz (half steps at the output's rate) and a shot
// at 11025 Hz, quiet enough that the limiter passes them unchanged.
struct Voices {
    IDirectSoundBuffer* hum;
    IDirectSoundBuffer* shot;
};
Voices MakeVoices(IDirectSound* device, bool hum) {
    Voices v{MakeFilledBuffer(device, 1, 16, 22050, SawPcm16(3000, 37)),
             MakeFilledBuffer(device, 1, 16, 11025, SawPcm16(4000, 91))};
    if (hum && v.hum) {
        v.hum->SetPan(-600);
        v.hum->Play(0, 0, DSBPLAY_LOOPING);
    }
    if (v.shot) v.shot->SetVolume(-300);
    return v;
}

class TakeBackTest : public SoundDeviceTest {
protected:
    // A fresh device, as the game's start makes it.
    void Reopen() {
        device_->Release();
        ASSERT_EQ(DirectSoundCreate(nullptr, &device_, nullptr), DS_OK);
        ASSERT_EQ(device_->SetCooperativeLevel(SoundTestWindow(), DSSCL_NORMAL), DS_OK);
    }
};

struct TakeBackCase {
    const char* name;
    bool hum;       // a voice sounds before the take-back (else silence)
    int mixed;      // frames mixed before it
    int asked;      // frames asked back
    int leastBack;  // the take-back goes back at least this far
};

class TakeBackCaseTest : public TakeBackTest, public ::testing::WithParamInterface<TakeBackCase> {};

TEST_P(TakeBackCaseTest, MixesAgainAsIfTheShotStartedThere) {
    const TakeBackCase c = GetParam();
    device_->KeepMarks(true);
    Voices ahead = MakeVoices(device_, c.hum);
    ASSERT_NE(ahead.shot, nullptr);
    const std::vector<int16_t> first = Mix(device_, c.mixed);
    const int back = device_->TakeBack(c.asked);
    EXPECT_GE(back, c.leastBack);
    EXPECT_LE(back, c.asked);
    EXPECT_EQ(device_->FramesOut(), static_cast<uint64_t>(c.mixed - back));
    ASSERT_EQ(ahead.shot->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> again = Mix(device_, 3000);

    // The same from the start on a device that keeps no marks, the shot
    // started where the take-back landed.
    Reopen();
    Voices straight = MakeVoices(device_, c.hum);
    const std::vector<int16_t> lead = Mix(device_, c.mixed - back);
    ASSERT_EQ(straight.shot->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> after = Mix(device_, 3000);
    EXPECT_EQ(lead, Frames(first, 0, c.mixed - back));
    EXPECT_EQ(after, again);
    EXPECT_NE(after, std::vector<int16_t>(after.size(), 0)) << "the shot sounds";
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeBackCaseTest,
                         ::testing::Values(
                             // In silence every frame is a mark: exactly as far as asked.
                             TakeBackCase{"Silence", false, 4000, 1500, 1500},
                             // While a voice sounds, marks lie a mix chunk (256 frames) apart.
                             TakeBackCase{"Sounding", true, 4000, 1500, 1500 - 255},
                             // Further back than the 16 marks reach: as far as they do.
                             TakeBackCase{"BeyondTheMarks", true, 44100, 20000, 16 * 256 - 255},
                             // Asked for more than was ever mixed: back to the start.
                             TakeBackCase{"MoreThanMixed", false, 700, 5000, 700}),
                         [](const ::testing::TestParamInfo<TakeBackCase>& c) {
                             return std::string(c.param.name);
                         });

// A change the game makes (a re-pan here) forgets the marks before it: a
// take-back stops there, and mixing again gives the frames it gave.
TEST_F(TakeBackTest, NeverGoesBackPastAChange) {
    device_->KeepMarks(true);
    Voices v = MakeVoices(device_, true);
    Mix(device_, 2000);
    ASSERT_EQ(v.hum->SetPan(800), DS_OK);
    const std::vector<int16_t> tail = Mix(device_, 300);
    EXPECT_EQ(device_->TakeBack(1000), 300);
    EXPECT_EQ(Mix(device_, 300), tail);
    // Once the output has moved on past the change, the marks after it are
    // kept again.
    Mix(device_, 1000);
    EXPECT_GT(device_->TakeBack(1000), 0);
}

TEST_F(TakeBackTest, TakesNothingBackWithoutMarks) {
    Voices v = MakeVoices(device_, true);
    ASSERT_NE(v.hum, nullptr);
    Mix(device_, 2000);
    EXPECT_EQ(device_->TakeBack(1000), 0);
    EXPECT_EQ(device_->FramesOut(), 2000u);
}

}  // namespace
