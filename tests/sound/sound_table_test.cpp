// The sound set-up and PlaySound, on the game's own records: InitSound's
// failures, the table's rows and messages, and where each play request
// puts the shot buffer's pan and volume.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/fault_injection.h"
#include "hosts/headless/headless.h"
#include "sound/sound.h"
#include "sound/sound_state.h"
#include "tests/support/case_name.h"
#include "tests/support/sound_fixture.h"

namespace {

// The message boxes printed while `step` ran, as caption and text.
template <typename Step>
std::vector<std::pair<std::string, std::string>> MessagesDuring(Step step) {
    ::testing::internal::CaptureStdout();
    // Standard output is captured around the step, since the message boxes are printed there as
    // JSON, one record to a line. Output printed before or after the step is not seen.
    step();
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::vector<std::pair<std::string, std::string>> boxes;
    size_t start = 0;
    while (start < out.size()) {
        // A last line without a newline gives npos. The length then runs past the end, substr cuts
        // it to what is there, and start is set to the size, which ends the loop.
        const size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end - start);
        start = end == std::string::npos ? out.size() : end + 1;
        // With exceptions turned off, a line that is not JSON gives a discarded value. That is no
        // object, so other output is skipped.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("messagebox"))
            boxes.emplace_back(j["messagebox"]["caption"], j["messagebox"]["text"]);
    }
    return boxes;
}

// The sound state and the headless device switch are global to the process, so this fixture puts
// both back around each test.
class SoundSetUpTest : public ::testing::Test {
protected:
    void SetUp() override { headless::SetSoundDevice(true); }
    // Faults are cleared and the device switched on again here because a failure case leaves them
    // set, and the next test would start with them.
    void TearDown() override {
        ReleaseSound();
        platform::ClearFaults();
        headless::SetSoundDevice(true);
    }
};

// One way for InitSound to fail, and whether a message box is expected with it.
struct InitFailure {
    bool noDevice;  // no sound device at all instead of a failing step
    // Ignored when noDevice is set; that case passes Count to fill the field.
    platform::Fault fault;
    bool outOfMemory;
};

class InitSoundFailureTest : public SoundSetUpTest,
                             public ::testing::WithParamInterface<InitFailure> {};

TEST_P(InitSoundFailureTest, GivesZeroAndOnlyOutOfMemoryShowsAMessage) {
    const InitFailure c = GetParam();
    if (c.noDevice)
        headless::SetSoundDevice(false);
    else
        platform::InjectFault(c.fault);
    // Starting from -1 makes sure that the 0 checked below was returned by InitSound.
    int32_t result = -1;
    const auto boxes = MessagesDuring([&] { result = InitSound(SoundTestWindow()); });
    EXPECT_EQ(result, 0);
    if (c.outOfMemory) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, "Game Error - Direct Sound");
        EXPECT_EQ(boxes[0].second, "Out of Memory");
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    // Whichever step fails, no primary buffer may be left behind in the global pointer.
    EXPECT_EQ(PrimarySoundBuffer, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InitSoundFailureTest,
    ::testing::Values(InitFailure{false, platform::Fault::acmMetrics, false},
                      InitFailure{false, platform::Fault::GlobalAlloc, true},
                      InitFailure{false, platform::Fault::DirectSoundCreate, false},
                      InitFailure{false, platform::Fault::SoundCooperativeLevel, false},
                      InitFailure{false, platform::Fault::CreatePrimaryBuffer, false},
                      InitFailure{true, platform::Fault::Count, false}),
    [](const ::testing::TestParamInfo<InitFailure>& c) {
        // The case without a device has no real fault to take a name from, so it gets a fixed one.
        return c.param.noDevice ? std::string("NoSoundDevice")
                                : std::string("Failing") + platform::FaultName(c.param.fault);
    });

TEST_F(SoundSetUpTest, InitSoundLeavesThePrimaryBufferLoopingAndTheTableHasItsNineRows) {
    ASSERT_EQ(InitSound(SoundTestWindow()), 1);
    ASSERT_NE(PrimarySoundBuffer, nullptr);
    EXPECT_NE(SoundFormatBlock, nullptr);
    uint32_t status = 0;
    PrimarySoundBuffer->GetStatus(&status);
    // The primary buffer is kept playing in a loop from the set-up on, before any sound is loaded.
    EXPECT_EQ(status & DSBSTATUS_LOOPING, DSBSTATUS_LOOPING);

    EXPECT_TRUE(MessagesDuring([] { LoadSoundTable(SoundTestWindow()); }).empty());
    // Buffers wanted for each slot, with 0 for a slot that has no sound. Slots 0, 6 and 7 are
    // empty, which leaves the nine rows.
    const int32_t counts[SOUND_TABLE_SIZE] = {0, 2, 2, 1, 1, 3, 0, 0, 1, 1, 1, 1};
    for (int slot = 0; slot < SOUND_TABLE_SIZE; ++slot) {
        if (counts[slot] == 0) {
            EXPECT_EQ(SoundTable[slot], nullptr) << slot;
            continue;
        }
        ASSERT_NE(SoundTable[slot], nullptr) << slot;
        EXPECT_EQ(SoundTable[slot]->bufferCount, counts[slot]) << slot;
        for (int i = 0; i < counts[slot]; ++i) {
            // A pan of 0 is the centre and a volume of 0 is full volume in DirectSound, so freshly
            // loaded sounds are neither moved nor turned down.
            EXPECT_EQ(SoundTable[slot]->buffers[i]->Pan(), 0);
            EXPECT_EQ(SoundTable[slot]->buffers[i]->Volume(), 0);
        }
    }
}

TEST_F(SoundSetUpTest, EverySoundThatCannotLoadShowsItsOwnMessageAndTheRestGoOn) {
    ASSERT_EQ(InitSound(SoundTestWindow()), 1);
    // The fault goes in after InitSound, which must succeed first, and stays in force for the
    // whole table, so no row gets a buffer.
    platform::InjectFault(platform::Fault::CreateSoundBuffer);
    const auto boxes = MessagesDuring([] { LoadSoundTable(SoundTestWindow()); });
    // The one-buffer rows are still made, without a buffer; the rows of
    // two and three buffers are not, and say so in the table's order.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].second, "Cannot Load File Shotgun from Resource");
    EXPECT_EQ(boxes[1].second, "Cannot Load File Nachladen from Resource");
    EXPECT_EQ(boxes[2].second, "Cannot Load File Auswahl from Resource");
    for (const auto& box : boxes) EXPECT_EQ(box.first, "ZORVA Error");
    EXPECT_EQ(SoundTable[SND_SHOT], nullptr);
    EXPECT_NE(SoundTable[SND_EMPTY], nullptr);
    // The slot holds an object without a buffer, so code that reads the table has to check the
    // buffer as well as the slot.
    EXPECT_EQ(SoundTable[SND_EMPTY]->buffers[0], nullptr);
    // Nothing can play, and nothing breaks.
    PlaySound(SND_SHOT, 10, 10);
    PlaySound(SND_EMPTY, -1, -1);
}

// Starts each test with the table loaded and nothing playing. A failed ASSERT in SetUp keeps the
// test body from running, so the tests use the shot slot without checking it again.
class PlaySoundTest : public SoundSetUpTest {
protected:
    void SetUp() override {
        SoundSetUpTest::SetUp();
        ASSERT_EQ(InitSound(SoundTestWindow()), 1);
        LoadSoundTable(SoundTestWindow());
        ASSERT_NE(SoundTable[SND_SHOT], nullptr);
    }
    static IDirectSoundBuffer* Shot(int i) { return SoundTable[SND_SHOT]->buffers[i]; }
    static bool Playing(IDirectSoundBuffer* b) {
        uint32_t status = 0;
        return b->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING);
    }
    // Counts the sounding buffers of the whole table, so a test can also show that nothing else
    // was started. Empty slots are passed over.
    static int PlayingVoices() {
        int n = 0;
        for (SoundObject* o : SoundTable)
            for (int i = 0; o && i < o->bufferCount; ++i) n += Playing(o->buffers[i]);
        return n;
    }
};

// A screen position given to PlaySound and the pan and volume expected on the shot's first buffer.
struct PositionCase {
    int32_t x, y;
    int32_t pan, volume;
};

class ShotPositionTest : public PlaySoundTest,
                         public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ShotPositionTest, PansByXAndTurnsDownByY) {
    const PositionCase c = GetParam();
    PlaySound(SND_SHOT, c.x, c.y);
    EXPECT_EQ(Shot(0)->Pan(), c.pan);
    EXPECT_EQ(Shot(0)->Volume(), c.volume);
    EXPECT_TRUE(Playing(Shot(0)));
    // The request starts one voice; the shot's second buffer stays silent.
    EXPECT_EQ(PlayingVoices(), 1);
}

// The expected pan is (x - 320) * 3 and the volume y - 480, in hundredths of a decibel. For 100,
// 300 that gives -220 * 3 = -660 and -180. An x of -1, also as 0xFFFF, means no position: both
// values are 0 and y is not used, or a y of 100 would give -380.
INSTANTIATE_TEST_SUITE_P(
    Positions, ShotPositionTest,
    ::testing::Values(PositionCase{0, 0, -960, -480}, PositionCase{639, 479, 957, -1},
                      PositionCase{320, 240, 0, -240}, PositionCase{100, 300, -660, -180},
                      PositionCase{-1, -1, 0, 0}, PositionCase{0xFFFF, 100, 0, 0}),  // 16-bit -1
    [](const ::testing::TestParamInfo<PositionCase>& c) {
        // Test names may hold just letters, digits and underscores, so the minus sign of -1 cannot
        // go in as it is.
        return "X" + CaseNumber(c.param.x) + "_Y" + CaseNumber(c.param.y);
    });

// PlaySound writes pan and volume to the shot's current buffer whatever slot is asked for, and
// before it looks at that slot's own sound.
TEST_F(PlaySoundTest, EveryCallMovesTheShotBufferEvenWithoutASoundOfItsOwn) {
    PlaySound(SND_SHOT, 0, 0);
    PlaySound(0, -1, 0);  // an intro step without a sound
    // The first call left -960 and -480 here. The x of -1 resets both, although slot 0 has nothing
    // to play.
    EXPECT_EQ(Shot(0)->Pan(), 0);
    EXPECT_EQ(Shot(0)->Volume(), 0);
    PlaySound(SND_SELECT, 0, 0);  // the name entry's click: played centred
    // The position of the select sound lands on the shot buffer, while the select buffer itself
    // stays at the centre and at full volume.
    EXPECT_EQ(Shot(0)->Pan(), -960);
    EXPECT_EQ(SoundTable[SND_SELECT]->buffers[0]->Pan(), 0);
    EXPECT_EQ(SoundTable[SND_SELECT]->buffers[0]->Volume(), 0);
    EXPECT_TRUE(Playing(SoundTable[SND_SELECT]->buffers[0]));
    PlaySound(12, -1, -1);  // outside the table: nothing plays
    PlaySound(-1, -1, -1);
    // Nothing has been mixed, so the first shot still sounds beside the select click. The two
    // calls outside the table added no voice.
    EXPECT_EQ(PlayingVoices(), 2);
}

// The values are written to the current buffer before the play request picks one. When the pick
// moves on, the position goes to the older shot and not to the new one.
TEST_F(PlaySoundTest, ASecondShotRepansTheSoundingFirstAndPlaysOnTheNextBuffer) {
    PlaySound(SND_SHOT, 100, 479);
    EXPECT_EQ(Shot(0)->Pan(), -660);
    MixFor(200);
    // The new pan is (500 - 320) * 3 = 540, written while currentBuffer is still 0.
    PlaySound(SND_SHOT, 500, 479);
    EXPECT_EQ(Shot(0)->Pan(), 540);  // the first shot moves
    EXPECT_EQ(SoundTable[SND_SHOT]->currentBuffer, 1);
    EXPECT_EQ(Shot(1)->Pan(), 0);  // the second keeps what its buffer had
    EXPECT_TRUE(Playing(Shot(0)));
    EXPECT_TRUE(Playing(Shot(1)));
    MixFor(100);
    // A third while both sound: the values go to buffer 1, and buffer 0 is
    // cut off and starts again with the 540 it was given.
    PlaySound(SND_SHOT, 0, 0);
    // Buffer 1 was current when the call came in, so it takes the -960 although the new shot plays
    // on buffer 0.
    EXPECT_EQ(Shot(1)->Pan(), -960);
    EXPECT_EQ(SoundTable[SND_SHOT]->currentBuffer, 0);
    EXPECT_EQ(Shot(0)->PlayCursor(), 0u);
    EXPECT_EQ(Shot(0)->Pan(), 540);
}

// The cry has a single buffer, so a request while it sounds is dropped, and one after its end
// starts it again.
TEST_F(PlaySoundTest, ACryAskedForAgainWhileItSoundsIsDropped) {
    IDirectSoundBuffer* cry = SoundTable[SND_CRY]->buffers[0];
    PlaySound(SND_CRY, -1, -1);
    MixFor(1000);
    const uint32_t cursor = cry->PlayCursor();
    PlaySound(SND_CRY, -1, -1);
    EXPECT_GE(cry->PlayCursor(), cursor);
    MixFor(650);  // 1.65 s in: still the first cry
    // Had the second request restarted the cry, it would be just 650 ms in and far short of this
    // position.
    EXPECT_GT(cry->PlayCursor(), 17000u);
    MixFor(100);  // its 1.71 s are over
    EXPECT_FALSE(Playing(cry));
    PlaySound(SND_CRY, -1, -1);
    EXPECT_TRUE(Playing(cry));
}

TEST_F(PlaySoundTest, FourQuickSelectsCutOffTheFirst) {
    SoundObject* select = SoundTable[SND_SELECT];
    // The starts are 50 ms apart, so the three plays overlap and spread over the three buffers.
    for (int i = 0; i < 3; ++i) {
        PlaySound(SND_SELECT, -1, -1);
        MixFor(50);
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Playing(select->buffers[i]));
    EXPECT_GT(select->buffers[0]->PlayCursor(), 3000u);  // 150 ms in
    // No buffer is free now. The pick wraps from buffer 2 to buffer 0, the oldest, which is
    // rewound and played again.
    PlaySound(SND_SELECT, -1, -1);
    EXPECT_EQ(select->currentBuffer, 0);
    EXPECT_EQ(select->buffers[0]->PlayCursor(), 0u);
    EXPECT_TRUE(Playing(select->buffers[0]));
}

TEST_F(PlaySoundTest, WithoutTheShotSoundOtherSlotsStillPlay) {
    // The slot is set to null at once, since PlaySound and PlayingVoices would otherwise reach the
    // destroyed object through it.
    DestroySoundObject(SoundTable[SND_SHOT]);
    SoundTable[SND_SHOT] = nullptr;
    // With no shot object there is no buffer to pan and nothing to play, and the call has to get
    // through both steps.
    PlaySound(SND_SHOT, 0, 0);
    PlaySound(SND_RELOAD, 0, 0);
    EXPECT_EQ(PlayingVoices(), 1);
    // The reload sound plays and keeps its centred pan, although x is 0 and there is no shot
    // buffer to take the position.
    EXPECT_EQ(SoundTable[SND_RELOAD]->buffers[0]->Pan(), 0);
}

}  // namespace
