// What a proof's replay may cost: the play time and display losses read
// from a recording's commands, and the processor time allowed for the play
// replayed so far.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "replay/recording_lines.h"
#include "replay/replay_cost.h"

namespace {

replay::RecordedCost CostOfText(const std::string& body) {
    const std::string text =
        "recording 2\nsound 1\nfile - ZORVA Highscore\nfile - ZORVA Optionen\n" + body;
    std::vector<replay::Command> commands;
    int line = 0;
    std::string reason;
    EXPECT_TRUE(replay::ParseRecording(text, &commands, &line, &reason, 3600000))
        << line << ": " << reason;
    return replay::CostOf(commands, 1000000);
}

std::string Losses(int n) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += "lose-surfaces\n";
    return lines;
}

struct Case {
    const char* name;
    std::string body;
    int64_t frames;
    int64_t losses;
    uint64_t playMs;
    bool within;
};

const Case kCases[] = {
    // Folded runs count every frame; a gap over a second counts as one.
    {"Runs", "frame 1000000\nmove 100 100\n+16 *60\n+17 3 -2\n+5000\n", 63, 0, 960 + 17 + 1000,
     true},
    // A clock that went back reads as a gap of 49 days: one second of play.
    {"ClockBack", "frame 1000000\n+4294967295\n+16\n", 3, 0, 1016, true},
    {"TenLossesAtOnce", "frame 1000000\n" + Losses(10), 1, 10, 0, true},
    {"ElevenLossesAtOnce", "frame 1000000\n" + Losses(11), 1, 11, 0, false},
    // One loss a second of play, and ten more, is as many as a real game makes.
    {"OneASecond", "frame 1000000\n" + Losses(15) + "+1000 *5\n", 6, 15, 5000, true},
    {"MoreThanOneASecond", "frame 1000000\n" + Losses(16) + "+1000 *5\n", 6, 16, 5000, false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RecordedCostTest : public ::testing::TestWithParam<Case> {};

TEST_P(RecordedCostTest, CountsWhatTheRecordingPlays) {
    const Case& c = GetParam();
    const replay::RecordedCost cost = CostOfText(c.body);
    EXPECT_EQ(cost.frames, c.frames);
    EXPECT_EQ(cost.displayLosses, c.losses);
    EXPECT_EQ(cost.playMs, c.playMs);
    char why[160] = "";
    EXPECT_EQ(replay::WithinRecordedCost(cost, why, sizeof why), c.within) << why;
    if (!c.within) {
        EXPECT_NE(std::string(why).find(std::to_string(c.losses) + " display losses"),
                  std::string::npos)
            << why;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordedCostTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) {
                             return std::string(c.param.name);
                         });

// A second of processor time to start, then a tenth of each second played.
TEST(ReplayCostBound, AllowsProcessorTimeInProportionToThePlay) {
    char why[160] = "";
    replay::ReplayCostBound bound(500.0);
    EXPECT_TRUE(bound.Frame(0, 1500.0, why, sizeof why)) << why;
    EXPECT_FALSE(bound.Frame(0, 1501.0, why, sizeof why));
    EXPECT_NE(std::string(why).find("1001 ms of processor time for 0 ms of play"),
              std::string::npos)
        << why;
    // 20 s of play allow 3 s; a gap over a second counts as one second.
    replay::ReplayCostBound played(0.0);
    for (int i = 0; i < 19; ++i) EXPECT_TRUE(played.Frame(1000, 100.0, why, sizeof why)) << why;
    EXPECT_TRUE(played.Frame(90000, 3000.0, why, sizeof why)) << why;
    EXPECT_FALSE(played.Frame(0, 3001.0, why, sizeof why));
}

}  // namespace
