// The game's sound gate: a cue plays only while sound is available and the
// player has it on, and then exactly as PlaySound would.

#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/sound_cue.h"
#include "hosts/headless/headless.h"
#include "sound/sound.h"
#include "sound/sound_state.h"
#include "store/options.h"
#include "tests/support/sound_fixture.h"

namespace {

class SoundCueTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::SetSoundDevice(true);
        InitOptions(options);
        ASSERT_EQ(InitSound(SoundTestWindow()), 1);
        LoadSoundTable(SoundTestWindow());
        ASSERT_NE(SoundTable[SND_SHOT], nullptr);
    }
    void TearDown() override {
        ReleaseSound();
        InitOptions(options);
    }
    static IDirectSoundBuffer* Shot(int i) { return SoundTable[SND_SHOT]->buffers[i]; }
    static int PlayingVoices() {
        int n = 0;
        for (SoundObject* o : SoundTable) {
            for (int i = 0; o && i < o->bufferCount; ++i) {
                uint32_t status = 0;
                n += o->buffers[i]->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING);
            }
        }
        return n;
    }
};

TEST_F(SoundCueTest, NothingChangesWhileSoundIsOffOrUnavailable) {
    for (int c = 0; c < 2; ++c) {
        options.soundOn = c == 0 ? 0 : 1;
        options.soundAvailable = c == 0 ? 1 : 0;
        PlayCue(SND_SHOT, 0, 0);
        PlayCue(SND_RELOAD, -1, -1);
        // Not even the ringing shot's position moves.
        EXPECT_EQ(Shot(0)->Pan(), 0);
        EXPECT_EQ(Shot(0)->Volume(), 0);
        EXPECT_EQ(PlayingVoices(), 0);
    }
    options.soundAvailable = 1;
    options.soundOn = 1;
    PlayCue(SND_SHOT, 0, 0);
    EXPECT_EQ(PlayingVoices(), 1);
    // Position (0, 0): full left, 4.8 dB down, as PlaySound puts it.
    EXPECT_EQ(Shot(0)->Pan(), -960);
    EXPECT_EQ(Shot(0)->Volume(), -480);
}

}  // namespace
