// Our DirectSound: the device's set-up rules, the formats a buffer takes,
// locking, duplicates, play to the end, and lost buffers.

#include <cstring>
#include <string>

#include "platform/fault_injection.h"
#include "hosts/headless/headless.h"
#include "sound/dsound/limiter.h"
#include "tests/support/sound_fixture.h"

namespace {

// One wave format and the result CreateSoundBuffer must give for it. The bits per sample are not
// stored; the test works them out from blockAlign and channels.
struct FormatCase {
    uint16_t tag;
    uint16_t channels;
    uint32_t rate;
    uint16_t blockAlign;
    HRESULT expected;
};

// Each row runs on the fixture's device_, whose cooperative level must already be set, or even a
// good format would be refused for the missing level.
class BufferFormatTest : public SoundDeviceTest,
                         public ::testing::WithParamInterface<FormatCase> {};

TEST_P(BufferFormatTest, TakesEightAndSixteenBitPcmOnly) {
    const FormatCase c = GetParam();
    // Bits per sample come from the block size: stereo with 4-byte blocks gives 8 * 4 / 2 = 16,
    // mono with 3-byte blocks gives 24, and stereo with 3-byte blocks gives 12. Three channels
    // with 3-byte blocks still give 8, so there only the channel count is wrong. Zero channels
    // would divide by zero, hence the guard.
    const WAVEFORMATEX format{c.tag,
                              c.channels,
                              c.rate,
                              c.rate * c.blockAlign,
                              c.blockAlign,
                              static_cast<uint16_t>(c.channels ? 8 * c.blockAlign / c.channels : 0),
                              0};
    // 64 bytes hold a whole number of frames for block sizes 1, 2 and 4, the ones the accepted
    // rows use, so the size gives no reason to refuse them.
    const DSBUFFERDESC desc{DSBUFFERDESC_SIZE, DSBCAPS_STATIC | DSBCAPS_CTRLDEFAULT, 64, 0,
                            &format};
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(device_->CreateSoundBuffer(&desc, &buffer, nullptr), c.expected);
    // The pointer starts null, so this also shows that a refused format hands out no buffer, and
    // that success always comes with one to release.
    EXPECT_EQ(buffer != nullptr, c.expected == DS_OK);
    if (buffer) buffer->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, BufferFormatTest,
    ::testing::Values(FormatCase{WAVE_FORMAT_PCM, 1, 11025, 1, DS_OK},
                      FormatCase{WAVE_FORMAT_PCM, 2, 22050, 2, DS_OK},            // 8-bit stereo
                      FormatCase{WAVE_FORMAT_PCM, 1, 8000, 2, DS_OK},             // 16-bit mono
                      FormatCase{WAVE_FORMAT_PCM, 2, 96000, 4, DS_OK},            // 16-bit stereo
                      FormatCase{3, 1, 44100, 4, DSERR_BADFORMAT},                // float samples
                      FormatCase{WAVE_FORMAT_PCM, 1, 44100, 3, DSERR_BADFORMAT},  // 24-bit
                      FormatCase{WAVE_FORMAT_PCM, 2, 44100, 3, DSERR_BADFORMAT},  // odd block
                      FormatCase{WAVE_FORMAT_PCM, 3, 44100, 3, DSERR_BADFORMAT},  // 3 channels
                      FormatCase{WAVE_FORMAT_PCM, 0, 44100, 1, DSERR_BADFORMAT},
                      FormatCase{WAVE_FORMAT_PCM, 1, 50, 1, DSERR_BADFORMAT}),  // rate
    [](const ::testing::TestParamInfo<FormatCase>& p) {
        // The name is built from all the fields because gtest needs names that are unique and free
        // of punctuation. The float row becomes Tag3_1Channels_44100Hz_Block4_Refused.
        const FormatCase& c = p.param;
        return (c.tag == WAVE_FORMAT_PCM ? std::string("Pcm") : "Tag" + std::to_string(c.tag)) +
               "_" + std::to_string(c.channels) + "Channels_" + std::to_string(c.rate) +
               "Hz_Block" + std::to_string(c.blockAlign) +
               (c.expected == DS_OK ? "_Taken" : "_Refused");
    });

// A plain TEST without the fixture: only one device may exist at a time, and this test has to
// create, release and recreate it itself.
TEST(SoundDevice, NeedsTheCooperativeLevelBeforeBuffersAndAllowsOneDeviceAtATime) {
    headless::SetSoundDevice(true);
    IDirectSound* device = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    IDirectSound* second = nullptr;
    EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_ALLOCATED);
    EXPECT_EQ(second, nullptr);

    // DirectSound wants size 0 and no format for a primary buffer, since both belong to the device
    // and not to the caller.
    DSBUFFERDESC primaryDesc{DSBUFFERDESC_SIZE, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    IDirectSoundBuffer* primary = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&primaryDesc, &primary, nullptr),
              DSERR_PRIORITYLEVELNEEDED);
    // A cooperative level needs a window to be tied to, so null is refused before the real window
    // is tried.
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DSERR_INVALIDPARAM);
    ASSERT_EQ(device->SetCooperativeLevel(SoundTestWindow(), DSSCL_NORMAL), DS_OK);
    ASSERT_EQ(device->CreateSoundBuffer(&primaryDesc, &primary, nullptr), DS_OK);
    EXPECT_TRUE(primary->IsPrimary());
    // The primary buffer plays only looping; it has no pan of its own.
    EXPECT_EQ(primary->Play(0, 0, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    uint32_t status = 0;
    EXPECT_EQ(primary->GetStatus(&status), DS_OK);
    // Masked, because looping play also sets DSBSTATUS_LOOPING.
    EXPECT_EQ(status & DSBSTATUS_PLAYING, DSBSTATUS_PLAYING);
    EXPECT_EQ(primary->SetPan(100), DSERR_CONTROLUNAVAIL);
    primary->Release();
    device->Release();

    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);  // free again
    device->Release();
    headless::SetSoundDevice(false);
    // device still holds the address of the released device here, so the null check that follows
    // proves that a failed create clears the pointer.
    EXPECT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    // The host's setting outlives this test, so it is switched back on for the tests that run
    // after it in the same process.
    headless::SetSoundDevice(true);
}

// Each step is made to fail, then the fault is cleared. Where the same call is repeated and
// succeeds, it shows that the failure left nothing behind that blocks a second try. Failure codes
// are negative HRESULTs, so the checks accept any of them.
TEST(SoundDevice, InjectedFaultsFailTheirStep) {
    headless::SetSoundDevice(true);
    IDirectSound* device = nullptr;
    platform::InjectFault(platform::Fault::DirectSoundCreate);
    EXPECT_LT(DirectSoundCreate(nullptr, &device, nullptr), 0);
    platform::ClearFaults();
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    platform::InjectFault(platform::Fault::SoundCooperativeLevel);
    EXPECT_LT(device->SetCooperativeLevel(SoundTestWindow(), DSSCL_NORMAL), 0);
    platform::ClearFaults();
    ASSERT_EQ(device->SetCooperativeLevel(SoundTestWindow(), DSSCL_NORMAL), DS_OK);
    // The cooperative level is in force by now, so a failure here comes from the injected fault
    // and not from a missing level.
    platform::InjectFault(platform::Fault::CreatePrimaryBuffer);
    DSBUFFERDESC primaryDesc{DSBUFFERDESC_SIZE, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    IDirectSoundBuffer* primary = nullptr;
    EXPECT_LT(device->CreateSoundBuffer(&primaryDesc, &primary, nullptr), 0);
    EXPECT_EQ(primary, nullptr);
    platform::ClearFaults();
    device->Release();
}

using SoundBufferTest = SoundDeviceTest;

TEST_F(SoundBufferTest, LockWrapsIntoASecondRegionAtTheEnd) {
    // 0x80 is silence in 8-bit PCM, whose samples are unsigned. At one byte a frame, the buffer is
    // 10 bytes long.
    IDirectSoundBuffer* buffer =
        MakeFilledBuffer(device_, 1, 8, 11025, std::vector<uint8_t>(10, 0x80));
    ASSERT_NE(buffer, nullptr);
    void* r1 = nullptr;
    void* r2 = nullptr;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    // Eight bytes from offset 6 of 10: four reach the end (6 to 9) and four go on from the start
    // (0 to 3). The second region therefore begins 6 bytes before the first.
    ASSERT_EQ(buffer->Lock(6, 8, &r1, &s1, &r2, &s2, 0), DS_OK);
    EXPECT_EQ(s1, 4u);
    EXPECT_EQ(s2, 4u);
    EXPECT_EQ(static_cast<uint8_t*>(r1) - static_cast<uint8_t*>(r2), 6);
    EXPECT_EQ(buffer->Lock(0, 2, &r1, &s1, &r2, &s2, 0), DSERR_INVALIDCALL);  // still locked
    buffer->Unlock(r1, s1, r2, s2);
    ASSERT_EQ(buffer->Lock(0, 10, &r1, &s1, &r2, &s2, 0), DS_OK);
    EXPECT_EQ(s1, 10u);
    EXPECT_EQ(s2, 0u);
    EXPECT_EQ(r2, nullptr);
    buffer->Unlock(r1, s1, r2, s2);
    // Nothing is locked now, so these two are refused for their range alone: 11 bytes are more
    // than the buffer holds, and offset 10 is one past its last byte.
    EXPECT_EQ(buffer->Lock(0, 11, &r1, &s1, &r2, &s2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(10, 1, &r1, &s1, &r2, &s2, 0), DSERR_INVALIDPARAM);
    buffer->Release();
}

// Both values are in hundredths of a decibel. Pan runs from -10000 to 10000; volume only from
// -10000 to 0, as DirectSound can attenuate but not amplify. A refused value must leave the last
// accepted one in place.
TEST_F(SoundBufferTest, PanAndVolumeKeepTheirRanges) {
    IDirectSoundBuffer* buffer =
        MakeFilledBuffer(device_, 1, 8, 11025, std::vector<uint8_t>(10, 0x80));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Pan(), 0);
    EXPECT_EQ(buffer->Volume(), 0);
    EXPECT_EQ(buffer->SetPan(-10000), DS_OK);
    EXPECT_EQ(buffer->SetPan(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Pan(), -10000);
    EXPECT_EQ(buffer->SetVolume(-10000), DS_OK);
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);  // y below the screen's bottom
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Volume(), -10000);
    buffer->Release();
}

TEST_F(SoundBufferTest, OneShotStopsAtItsEndAndPlaysAgainFromTheStart) {
    // 441 frames at 11025 Hz are 40 ms.
    IDirectSoundBuffer* buffer = MakeFilledBuffer(device_, 1, 16, 11025, ConstantPcm16(8000, 441));
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    std::vector<int16_t> first = MixFor(30);
    uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    // The cursor counts bytes: 30 ms at 11025 Hz is about 330 frames, or some 660 bytes of 16-bit
    // mono.
    EXPECT_GT(buffer->PlayCursor(), 600u);  // about 330 frames in
    const std::vector<int16_t> rest = MixFor(30);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(buffer->PlayCursor(), 0u);
    // It sounded for 40 ms of output, then fell silent (the output runs
    // the limiter's delay behind).
    first.insert(first.end(), rest.begin(), rest.end());
    // 441 frames at 11025 Hz become 1764 at the 44100 Hz output. The two windows lie just before
    // and just after that edge, and 2646 is the end of both 30 ms takes joined.
    EXPECT_GT(ChannelPeak(first, 0, 1760 + kLimiterDelay, 1762 + kLimiterDelay), 7000);
    EXPECT_EQ(ChannelPeak(first, 0, 1768 + kLimiterDelay, 2646), 0);

    // Played again without moving the cursor: reaching the end has already put it back at 0.
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> again = MixFor(30);
    EXPECT_GT(ChannelPeak(again, 0, 10 + kLimiterDelay, 1300), 7000);
    buffer->Release();
}

TEST_F(SoundBufferTest, LoopingPlayGoesOnPastTheEnd) {
    IDirectSoundBuffer* buffer = MakeFilledBuffer(device_, 1, 16, 11025, ConstantPcm16(8000, 441));
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // 200 ms are 8820 output frames, five passes of the 40 ms buffer, so a voice that stopped at
    // its end would be silent long before the window checked below.
    const std::vector<int16_t> mixed = MixFor(200);
    uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // A constant loop reads the same value across its seam.
    EXPECT_EQ(ChannelPeak(mixed, 1, 8000, 8820), 8000);
    EXPECT_EQ(buffer->Stop(), DS_OK);
    // What was mixed before Stop is still in the limiter's delay line, so silence is expected only
    // after kLimiterDelay frames.
    EXPECT_EQ(ChannelPeak(MixFor(20), 0, kLimiterDelay, 882), 0);
    buffer->Release();
}

TEST_F(SoundBufferTest, DuplicatesShareSamplesButNotPositionPanOrVolume) {
    IDirectSoundBuffer* source = MakeFilledBuffer(device_, 1, 16, 11025, ConstantPcm16(0, 11025));
    ASSERT_NE(source, nullptr);
    source->SetVolume(-600);
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(device_->DuplicateSoundBuffer(source, &copy), DS_OK);
    EXPECT_EQ(copy->Volume(), -600);  // made with the source's values
    EXPECT_EQ(copy->Pan(), 0);

    // Samples written through the source are heard through the copy.
    void* r1 = nullptr;
    void* r2 = nullptr;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    ASSERT_EQ(source->Lock(0, 22050, &r1, &s1, &r2, &s2, 0), DS_OK);
    const std::vector<uint8_t> loud = ConstantPcm16(16000, 11025);
    // The lock covers the whole buffer from offset 0, so it cannot wrap: s1 is all 22050 bytes and
    // the second region is empty.
    std::memcpy(r1, loud.data(), s1);
    source->Unlock(r1, s1, r2, s2);
    copy->SetVolume(0);
    copy->SetPan(-10000);
    ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> mixed = MixFor(100);
    // Full left pan leaves the left channel at its level, 15999 after the integer division, and
    // takes 100 dB off the right, which brings 16000 down to about 0.16.
    EXPECT_NEAR(ChannelPeak(mixed, 0, 100, 4000), 16000 * 32767 / 32768, 1);
    EXPECT_LE(ChannelPeak(mixed, 1, 100, 4000), 1);
    uint32_t status = 0;
    source->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(source->PlayCursor(), 0u);
    // 100 ms are about 1102 source frames, or 2205 bytes, while the source's own cursor has not
    // moved.
    EXPECT_GT(copy->PlayCursor(), 2000u);
    EXPECT_EQ(source->Volume(), -600);
    copy->Release();
    source->Release();
}

TEST_F(SoundBufferTest, LostBuffersStopRefuseAndComeBackEmptyAfterRestore) {
    IDirectSoundBuffer* buffer =
        MakeFilledBuffer(device_, 1, 16, 11025, ConstantPcm16(9000, 11025));
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // Some sound is mixed first, so that the buffer is lost in the middle of playing.
    MixFor(10);
    LoseAllSoundBuffers();
    uint32_t status = 0;
    buffer->GetStatus(&status);
    // The whole status is compared, so the playing bit must be gone too.
    EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);
    void* r1 = nullptr;
    uint32_t s1 = 0;
    EXPECT_EQ(buffer->Lock(0, 4, &r1, &s1, nullptr, nullptr, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(ChannelPeak(MixFor(20), 0, kLimiterDelay, 882), 0);

    platform::InjectFault(platform::Fault::RestoreSoundBuffer);
    EXPECT_LT(buffer->Restore(), 0);
    platform::ClearFaults();
    ASSERT_EQ(buffer->Restore(), DS_OK);
    buffer->GetStatus(&status);
    // Restore clears the lost state but does not resume play; the buffer has to be started again.
    EXPECT_EQ(status, 0u);
    // Restored, but what it held is gone until written again.
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(ChannelPeak(MixFor(50), 0, kLimiterDelay, 2205), 0);
    buffer->Release();
}

}  // namespace
