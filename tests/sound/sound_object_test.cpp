// Sound objects: how many buffers, which one a play request takes, looping,
// lost buffers, and objects that cannot be completed.

#include "platform/fault_injection.h"
#include "sound/dsound/limiter.h"
#include "sound/sound_object.h"
#include "sound/wave_image.h"
#include "tests/support/sound_fixture.h"

namespace {

// "LEER" is 1254 bytes at 11025 Hz: 114 ms.
constexpr uint32_t kLeerMs = 114;

// Tests keep the object under test in object_, so it is destroyed even when an ASSERT ends the
// test early.
class SoundObjectTest : public SoundDeviceTest {
protected:
    // The object goes before the base class runs its own TearDown. Tests that leave object_ null
    // are fine here, since DestroySoundObject accepts null.
    void TearDown() override {
        DestroySoundObject(object_);
        object_ = nullptr;
        SoundDeviceTest::TearDown();
    }
    // A failed GetStatus counts as not playing, so a true result needs both DS_OK and the playing
    // bit.
    static bool Playing(IDirectSoundBuffer* buffer) {
        uint32_t status = 0;
        return buffer->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING) != 0;
    }
    SoundObject* object_ = nullptr;
};

TEST_F(SoundObjectTest, WantedCountBelowOneGivesOneBuffer) {
    // Zero and a negative count are both raised to one, and that one buffer is really created.
    for (int32_t count : {0, -3}) {
        SoundObject* object = CreateSoundObject(device_, "LEER", count);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->bufferCount, 1);
        EXPECT_NE(object->buffers[0], nullptr);
        DestroySoundObject(object);
    }
    object_ = CreateSoundObject(device_, "AUSWAHL", 3);
    ASSERT_NE(object_, nullptr);
    EXPECT_EQ(object_->bufferCount, 3);
    EXPECT_EQ(object_->currentBuffer, 0);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // The lookup is repeated here to get the resource's own address. Equal pointers below show
    // that the object refers to the resource and holds no copy of it.
    ASSERT_EQ(FindWaveResource(nullptr, "AUSWAHL", nullptr, &data, &size), 1);
    EXPECT_EQ(object_->waveData, data);  // read in place
    EXPECT_EQ(object_->waveSize, 11150u);
    for (int i = 0; i < 3; ++i) EXPECT_NE(object_->buffers[i], nullptr);
}

TEST_F(SoundObjectTest, OneBufferDropsARequestWhileItSounds) {
    object_ = CreateSoundObject(device_, "LEER", 1);
    ASSERT_NE(object_, nullptr);
    IDirectSoundBuffer* b = object_->buffers[0];
    EXPECT_EQ(PlaySoundObject(object_, 0), 1);
    MixFor(50);
    const uint32_t cursor = b->PlayCursor();
    // At one byte per frame, 50 ms of 11025 Hz is about 551 bytes, so 500 leaves some slack for
    // rounding.
    EXPECT_GT(cursor, 500u);
    EXPECT_EQ(PlaySoundObject(object_, 0), 0);
    EXPECT_GE(b->PlayCursor(), cursor);  // not restarted
    // With the 50 ms already mixed this makes 164 ms, past the sound's 114 ms, so the buffer has
    // stopped by itself and is free for the next request.
    MixFor(kLeerMs);
    EXPECT_FALSE(Playing(b));
    EXPECT_EQ(PlaySoundObject(object_, 0), 1);
    EXPECT_TRUE(Playing(b));
    EXPECT_EQ(b->PlayCursor(), 0u);  // from its start
}

// The object takes a free buffer while it has one. With both sounding, the third request goes to
// the buffer after the current one, which wraps from 1 back to 0, the one that started first.
TEST_F(SoundObjectTest, TwoBuffersCycleAndTheThirdRequestCutsOffTheOldest) {
    object_ = CreateSoundObject(device_, "LADEN", 2);
    ASSERT_NE(object_, nullptr);
    IDirectSoundBuffer* b0 = object_->buffers[0];
    IDirectSoundBuffer* b1 = object_->buffers[1];
    EXPECT_EQ(PlaySoundObject(object_, 0), 1);
    EXPECT_EQ(object_->currentBuffer, 0);
    EXPECT_TRUE(Playing(b0));
    MixFor(50);
    EXPECT_EQ(PlaySoundObject(object_, 0), 1);
    EXPECT_EQ(object_->currentBuffer, 1);
    EXPECT_TRUE(Playing(b1));
    MixFor(50);
    // Buffer 0 must be well into its sound here, or the zero cursor checked after the third
    // request would prove no rewind.
    EXPECT_GT(b0->PlayCursor(), 1000u);
    EXPECT_EQ(PlaySoundObject(object_, 0), 1);
    EXPECT_EQ(object_->currentBuffer, 0);
    EXPECT_TRUE(Playing(b0));
    EXPECT_EQ(b0->PlayCursor(), 0u);  // rewound and playing from the start
    // Cutting off buffer 0 leaves the other voice alone: buffer 1 goes on sounding.
    EXPECT_TRUE(Playing(b1));
}

// currentBuffer moves on just when the current buffer is still sounding. If it has finished, the
// same buffer is used again and the second one stays idle.
TEST_F(SoundObjectTest, PlaysThatDoNotOverlapStayOnOneBuffer) {
    object_ = CreateSoundObject(device_, "LEER", 2);
    ASSERT_NE(object_, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PlaySoundObject(object_, 0), 1);
        EXPECT_EQ(object_->currentBuffer, 0);
        EXPECT_TRUE(Playing(object_->buffers[0]));
        EXPECT_FALSE(Playing(object_->buffers[1]));
        // 124 ms outlasts the 114 ms sound, so buffer 0 is silent again before the next round asks
        // for it.
        MixFor(kLeerMs + 10);
    }
}

TEST_F(SoundObjectTest, OnlyOneBufferObjectsLoop) {
    object_ = CreateSoundObject(device_, "LEER", 2);
    ASSERT_NE(object_, nullptr);
    // With two buffers the looping request is refused as a whole: it returns 0 and starts neither
    // buffer.
    EXPECT_EQ(PlaySoundObject(object_, DSBPLAY_LOOPING), 0);
    EXPECT_FALSE(Playing(object_->buffers[0]));
    EXPECT_FALSE(Playing(object_->buffers[1]));
    // object_ is about to be overwritten, and TearDown would destroy just the second object, so
    // the first has to go here.
    DestroySoundObject(object_);

    object_ = CreateSoundObject(device_, "LEER", 1);
    ASSERT_NE(object_, nullptr);
    EXPECT_EQ(PlaySoundObject(object_, DSBPLAY_LOOPING), 1);
    // After 342 ms, three times the sound's length, a play without looping would have ended long
    // ago.
    MixFor(3 * kLeerMs);
    EXPECT_TRUE(Playing(object_->buffers[0]));
    EXPECT_EQ(StopSoundObject(object_), 1);
    EXPECT_FALSE(Playing(object_->buffers[0]));
    // Stopping also rewinds, so the cursor is back at 0 and not where the loop was cut.
    EXPECT_EQ(object_->buffers[0]->PlayCursor(), 0u);
    EXPECT_EQ(StopSoundObject(nullptr), 0);
}

TEST_F(SoundObjectTest, ALostBufferIsRestoredAndRefilledBeforeItPlays) {
    object_ = CreateSoundObject(device_, "LADEN", 2);
    ASSERT_NE(object_, nullptr);
    ASSERT_EQ(PlaySoundObject(object_, 0), 1);
    // These 100 ms are the reference that the restored buffer has to reproduce sample for sample
    // at the end of the test.
    const std::vector<int16_t> heard = MixFor(100);
    // Long enough for the sound to end and the limiter, which its peaks
    // reach, to come back to rest: both plays meet the same mixer.
    MixFor(1500);

    LoseAllSoundBuffers();  // the memory comes back empty
    // With the restore made to fail, the play request has to give up with 0 and must not start a
    // buffer whose memory is gone.
    platform::InjectFault(platform::Fault::RestoreSoundBuffer);
    EXPECT_EQ(PlaySoundObject(object_, 0), 0);  // dropped, still lost
    uint32_t status = 0;
    object_->buffers[0]->GetStatus(&status);
    // The whole status word is compared, so the playing bit must be clear as well as the lost bit
    // set.
    EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
    platform::ClearFaults();

    // The next request tries again: restored, refilled, the same sound.
    ASSERT_EQ(PlaySoundObject(object_, 0), 1);
    // Restoring alone brings back memory without the wave, so equal output shows that the data was
    // copied in again before the play.
    EXPECT_EQ(MixFor(100), heard);
}

TEST_F(SoundObjectTest, RefillWaveBufferRestoresAndCopiesTheNamedWave) {
    object_ = CreateSoundObject(device_, "LEER", 1);
    ASSERT_NE(object_, nullptr);
    ASSERT_EQ(PlaySoundObject(object_, 0), 1);
    // 134 ms takes in the whole 114 ms sound and a little of what follows, so a wave copied in
    // part would show as a difference.
    const std::vector<int16_t> heard = MixFor(kLeerMs + 20);
    LoseAllSoundBuffers();
    IDirectSoundBuffer* b = object_->buffers[0];
    // An unknown name gives 0, and the buffer can still be refilled with the right name
    // afterwards.
    EXPECT_EQ(RefillWaveBuffer(b, "NOSUCHWAVE"), 0);
    ASSERT_EQ(RefillWaveBuffer(b, "LEER"), 1);
    // The buffer is played directly, not through PlaySoundObject, whose own restoring would hide a
    // refill that did nothing.
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(MixFor(kLeerMs + 20), heard);
}

TEST_F(SoundObjectTest, FailedDuplicationFallsBackToAFreshBuffer) {
    // The second buffer normally comes from duplicating the first. With that failing, it has to be
    // created and filled on its own, and the object still gets both.
    platform::InjectFault(platform::Fault::DuplicateSoundBuffer);
    object_ = CreateSoundObject(device_, "LEER", 2);
    ASSERT_NE(object_, nullptr);
    ASSERT_NE(object_->buffers[1], nullptr);
    EXPECT_EQ(PlaySoundObject(object_, 0), 1);
    // Nothing is mixed between the two requests, so buffer 0 still sounds and this one must go to
    // buffer 1, the one made by the fallback.
    EXPECT_EQ(PlaySoundObject(object_, 0), 1);
    EXPECT_TRUE(Playing(object_->buffers[1]));
}

TEST_F(SoundObjectTest, AnObjectThatCannotGetAllItsBuffersIsNotMade) {
    // Leave room for two buffers only.
    std::vector<IDirectSoundBuffer*> filler;
    for (int i = 0; i < IDirectSound::kMaxBuffers - 2; ++i) {
        filler.push_back(CreateWaveBuffer(device_, "LEER"));
        ASSERT_NE(filler.back(), nullptr);
    }
    // Two of the three buffers can be made and the third cannot. The result is null, not an object
    // with fewer buffers than asked for.
    EXPECT_EQ(CreateSoundObject(device_, "LEER", 3), nullptr);
    // What it made was released: two buffers still fit.
    object_ = CreateSoundObject(device_, "LEER", 2);
    ASSERT_NE(object_, nullptr);
    DestroySoundObject(object_);
    object_ = nullptr;

    // A one-buffer object without its buffer is still made; it never plays.
    filler.push_back(CreateWaveBuffer(device_, "LEER"));
    // These two take the last free places, so the one-buffer object below finds no room at all.
    filler.push_back(CreateWaveBuffer(device_, "LEER"));
    object_ = CreateSoundObject(device_, "LEER", 1);
    ASSERT_NE(object_, nullptr);
    EXPECT_EQ(object_->buffers[0], nullptr);
    // The null buffer is handed on as null by PickPlaybackBuffer, and PlaySoundObject turns that
    // into a 0 result.
    EXPECT_EQ(PickPlaybackBuffer(object_), nullptr);
    EXPECT_EQ(PlaySoundObject(object_, 0), 0);
    // The fillers belong to this test and to no sound object, so TearDown would not release them.
    for (IDirectSoundBuffer* b : filler) b->Release();
}

TEST_F(SoundObjectTest, MissingWaveOrFailedFillGivesNothing) {
    EXPECT_EQ(CreateSoundObject(device_, "NOSUCHWAVE", 2), nullptr);
    EXPECT_EQ(CreateWaveBuffer(device_, "NOSUCHWAVE"), nullptr);
    // The wave is found and the buffer created, but it cannot be locked for copying, so the
    // failure comes after there is already something to release.
    platform::InjectFault(platform::Fault::LockSoundBuffer);
    EXPECT_EQ(CreateWaveBuffer(device_, "LEER"), nullptr);
    platform::ClearFaults();
    // The buffer whose fill failed was released: the device has room for
    // all its buffers again.
    std::vector<IDirectSoundBuffer*> all;
    // If the failed buffer had kept its place, the last creation in this loop would return null.
    for (int i = 0; i < IDirectSound::kMaxBuffers; ++i) {
        all.push_back(CreateWaveBuffer(device_, "LEER"));
        EXPECT_NE(all.back(), nullptr) << i;
    }
    for (IDirectSoundBuffer* b : all)
        if (b) b->Release();
    EXPECT_EQ(CopyWaveData(nullptr, reinterpret_cast<const uint8_t*>("x"), 1), 0);
    EXPECT_EQ(PlaySoundObject(nullptr, 0), 0);
    EXPECT_EQ(PickPlaybackBuffer(nullptr), nullptr);
    // Nothing is checked after this call; the test just has to survive it.
    DestroySoundObject(nullptr);
}

}  // namespace
