// Moving a voice on without sound (a replay nobody hears) must leave it
// exactly where mixing it would: same position, same gains, same end.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/dsound/resample.h"

namespace {

// Runs the same voice twice from one starting state, once through ResampleInto and once through
// AdvanceWithoutSound, and requires both to end in the same state. Each MoveCase gives the rates,
// length, start and glide for one run; the test body builds the sample data and step from it and
// passes them to both calls. Position and gains are in-out arguments, so each run needs its own
// copies, taken before the first call changes anything.
struct MoveCase {
    const char* name;
    uint32_t sourceRate;
    uint32_t sourceFrames;
    bool looping;
    SourcePosition start;
    int glideLeft;  // frames of a gain glide still to go
    int frames;     // output frames to move on
};

class MoveOnTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveOnTest, LandsWhereMixingLands) {
    const MoveCase c = GetParam();
    std::vector<uint8_t> samples(c.sourceFrames);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 37);
    const PcmView pcm{samples.data(), c.sourceFrames, 1, 1};
    const SourcePosition step = StepForRates(c.sourceRate, 44100);

    // Left and right glide in opposite directions, so swapped channels or a wrong sign would show.
    GainGlide mixedGains{{1.0f, 0.25f}, {0.125f, 0.75f}, c.glideLeft};
    GainGlide movedGains = mixedGains;
    SourcePosition mixedPosition = c.start;
    SourcePosition movedPosition = c.start;

    // Two floats per output frame, left and right. With 0 frames the vector is empty and neither
    // call may touch it.
    std::vector<float> mix(2 * static_cast<size_t>(c.frames));
    const bool mixedOn =
        ResampleInto(pcm, c.looping, step, &mixedPosition, &mixedGains, mix.data(), c.frames);
    const bool movedOn =
        AdvanceWithoutSound(pcm, c.looping, step, &movedPosition, &movedGains, c.frames);

    ASSERT_EQ(movedOn, mixedOn);
    // A voice that ended starts over at 0: where it stopped does not count.
    if (mixedOn) {
        EXPECT_EQ(movedPosition, mixedPosition);
    }
    // Compared exactly, without a tolerance: a skipped glide has to give the same float bits as a
    // mixed one, or the voice would sound different afterwards.
    EXPECT_EQ(movedGains.remaining, mixedGains.remaining);
    EXPECT_EQ(movedGains.now.left, mixedGains.now.left);
    EXPECT_EQ(movedGains.now.right, mixedGains.now.right);
}

// Positions carry the source frame in the upper 32 bits and the fraction below, so this is half a
// frame.
const SourcePosition kHalf = SourcePosition{1} << 31;

// At 22050 Hz an output frame moves the source by half a frame: 3000 frames reach 1500 of 4000,
// while 9000 would need 4500 and run past the end. At 44100 Hz, 4000 frames land exactly on the
// end.
INSTANTIATE_TEST_SUITE_P(
    Voices, MoveOnTest,
    ::testing::Values(MoveCase{"OneShotStillSounding", 22050, 4000, false, 0, 0, 3000},
                      MoveCase{"OneShotEndsInTheMove", 22050, 4000, false, 0, 0, 9000},
                      MoveCase{"OneShotEndsOnItsLastFrame", 44100, 4000, false, 0, 0, 4000},
                      MoveCase{"OneShotAlreadyPastItsEnd", 44100, 100, false,
                               SourcePosition{100} << 32, 0, 10},
                      MoveCase{"LoopWrapsOnce", 11025, 1000, true, kHalf, 0, 5000},
                      MoveCase{"LoopWrapsThousands", 48000, 777, true, 123456789, 0, 3000000},
                      MoveCase{"FastRateWrapsEveryFrame", 96000, 1, true, 0, 0, 1000},
                      MoveCase{"GlideEndsInTheMove", 22050, 50000, false, 0, 200, 1000},
                      MoveCase{"GlideStillGoing", 22050, 50000, true, 0, 256, 100},
                      MoveCase{"NothingToMove", 22050, 100, true, 42, 10, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

}  // namespace
