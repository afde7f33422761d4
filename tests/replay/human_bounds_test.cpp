// The bounds of a person's input on a watched round: each case just inside
// and just outside one bound, and the bound's name in the answer.

#include <string>

#include <gtest/gtest.h>

#include "replay/human_bounds.h"

namespace {

// A plain honest round: 111 s at 60 frames a second, a few presses a second.
replay::WatchedRound Honest() {
    // Fields not set below, such as slowestStretchMs, stay zero, and the Honest case needs that to
    // count as within bounds.
    replay::WatchedRound r{};
    r.startTick = 1000000;
    r.endTick = r.startTick + 111000;
    r.frames = 6660;
    r.presses = 400;
    r.shots = 200;
    // Enough hits for the quick share to be judged: 20 quick ones of these 40 are exactly half and
    // pass, 21 do not.
    r.hitShots = 40;
    r.quickHits = 4;
    r.mostPressesInFrame = 2;
    r.mostPressesInSecond = 9;
    // An absolute tick; the answer gives it relative to startTick, hence "5000 ms into the round".
    r.mostPressesAt = r.startTick + 5000;
    return r;
}

struct Case {
    const char* name;
    void (*change)(replay::WatchedRound* r);
    const char* bound;  // a part of the answer, or null when within bounds
};

// Each change starts from the honest round, so only the bound it touches can break. Over 111 s,
// 2220 frames are exactly 20 a second and pass; 2219 fall just short.
const Case kCases[] = {
    {"Honest", [](replay::WatchedRound*) {}, nullptr},
    {"TwentyFiveInAFrame", [](replay::WatchedRound* r) { r->mostPressesInFrame = 25; }, nullptr},
    {"TwentySixInAFrame", [](replay::WatchedRound* r) { r->mostPressesInFrame = 26; },
     "26 presses in one frame"},
    {"TwentyFiveInASecond", [](replay::WatchedRound* r) { r->mostPressesInSecond = 25; }, nullptr},
    {"TwentySixInASecond", [](replay::WatchedRound* r) { r->mostPressesInSecond = 26; },
     "26 presses within one second, 5000 ms into the round"},
    {"HalfTheHitsQuick", [](replay::WatchedRound* r) { r->quickHits = 20; }, nullptr},
    {"MostHitsQuick", [](replay::WatchedRound* r) { r->quickHits = 21; },
     "21 of 40 hitting shots came within 100 ms"},
    {"FewHitsAllQuickAreNotJudged",
     [](replay::WatchedRound* r) {
         // All nine hits are quick, far over half, yet the round passes because so few hits are
         // not judged.
         r->hitShots = 9;
         r->quickHits = 9;
     },
     nullptr},
    {"TwentyFramesASecond", [](replay::WatchedRound* r) { r->frames = 2220; }, nullptr},
    {"SlowedGame", [](replay::WatchedRound* r) { r->frames = 2219; }, "fewer than 20 a second"},
    {"HundredFramesInTenSeconds", [](replay::WatchedRound* r) { r->slowestStretchMs = 10000; },
     nullptr},
    {"SlowedStretch",
     [](replay::WatchedRound* r) {
         // One millisecond past the 10000 that the case above still allows.
         r->slowestStretchMs = 10001;
         r->slowestStretchAt = r->startTick + 60000;
     },
     "100 frames took 10001 ms, 60000 ms into the round"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HumanBoundsTest : public ::testing::TestWithParam<Case> {};

TEST_P(HumanBoundsTest, NamesTheBoundBroken) {
    const Case& c = GetParam();
    replay::WatchedRound r = Honest();
    c.change(&r);
    // Starts empty so that it can be printed below even when no bound is named.
    char why[256] = "";
    const bool within = replay::WithinHumanBounds(r, why, sizeof why);
    EXPECT_EQ(within, c.bound == nullptr) << why;
    if (c.bound) {
        EXPECT_NE(std::string(why).find(c.bound), std::string::npos) << why;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HumanBoundsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) {
                             // Test names must be unique and hold only letters, digits or
                             // underscores, so case names have no spaces.
                             return std::string(c.param.name);
                         });

}  // namespace
