// After a round, frame by frame: the name prompt and the list stand on the
// black field with the round's bullet holes, the name's brackets go off in
// the frames the 100-ms clock fires while the new row's markers show only
// in those; the menu that follows has the plain title again.

#include <cstdio>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/driver/frame_model.h"
#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

class AfterRoundFrames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GameArt().ok) << "assets not readable"; }
    TempDir dir;
};

struct Hole {
    int x, y;
};

TEST_F(AfterRoundFrames, HolesStayThroughNameAndListBracketsAndMarkersBlinkMenuIsPlain) {
    // START at the intro's end; the round begins at frame 694 (its black
    // field from frame 695) and its 111th tick, at frame 7624, turns to the
    // name entry. Two shots miss, one hits
    // the first figure (its place from a dump of this same run), so the
    // result has a row to show. No drop is spawned before frame 7687.
    const Hole holes[] = {{100, 100}, {500, 60}, {337, 411}};
    constexpr int kNameEntryFrame = 7624;
    std::string script = "frames " + std::to_string(kMenuFrame) +
                         "\nclick 320 405\nframes 71\nclick 100 100\nclick 500 60\n"
                         "frames 29\nclick 337 411\nframes 6900\nstate\n";
    std::map<int, std::string> shots;  // frame -> what it shows
    int frame = kNameEntryFrame;
    auto shoot = [&](int count, const std::string& what) {
        for (int i = 0; i < count; ++i) {
            if (i > 0 || what != "name") script += "frames 1\n";
            if (i > 0 || what != "name") ++frame;
            script += "shot f" + std::to_string(frame) + ".bmp\n";
            shots[frame] = what;
        }
    };
    shoot(8, "name");  // 7624..7631, the empty name
    script += "type max 1!\n";
    shoot(8, "typed");  // 7632..7639
    script += "key RETURN\n";
    shoot(8, "list");  // 7640..7647
    script += "click 320 300\n";
    shoot(2, "menu");  // 7648, 7649
    script += "state\n";

    const DriverRun run = RunDriver(script);
    ASSERT_EQ(0, run.exitCode) << run.errors;
    const auto states = run.States();
    ASSERT_EQ(2u, states.size());
    ASSERT_EQ(2, states[0]["state"]) << "the name entry begins at frame " << kNameEntryFrame;
    ASSERT_EQ(kNameEntryFrame, states[0]["presents"]);
    const int hits = states[0]["hits"], score = states[0]["score"];
    ASSERT_GE(hits, 1) << "the aimed shot must hit";
    EXPECT_EQ(3, states[0]["shotsFired"]);
    EXPECT_EQ(3, states[1]["state"]);
    EXPECT_EQ(0, states[1]["newEntryRow"]);
    EXPECT_EQ(0, states[1]["drops"]);

    Canvas field;
    field.Fill(GameArt().black);
    for (const Hole& h : holes) field.Sprite(h.x - 7, h.y - 7, 77);

    auto tick100 = [](int f) { return Fires(f, TicksFor(16).every100); };
    std::map<std::string, std::pair<int, int>> blinkSeen;  // firing, other frames
    int pointerPhase = 2;                                  // the lead-in left it at 2
    for (int f = kNameEntryFrame; f <= frame; ++f) {
        const std::string& what = shots.at(f);
        SCOPED_TRACE("frame " + std::to_string(f) + ", " + what);
        Canvas want = field;
        if (what == "name" || what == "typed") {
            const std::string name = what == "name" ? "" : "MAX 1!";
            want.CentredText(100, "WIE HEISST DU?", 12);
            want.CentredText(150, tick100(f) ? name : "<" + name + ">", 12);
        } else if (what == "list") {
            char row[80];
            std::snprintf(row, sizeof(row),
                          tick100(f) ? "< %-2d %-20s %4d  %7d >" : "%-2d %-20s %4d  %7d", 1,
                          "MAX 1!", hits, score);
            want.CentredText(30, "HIGHSCORE", 20);
            want.CentredText(110, "P: NAME:         ABSCHUESSE:  PUNKTE:", 12);
            want.CentredText(150, row, 12);
        } else {
            want.Load(GameArt().title);
            DrawMenuItems(want, 0);
            if (tick100(f)) pointerPhase = (pointerPhase + 1) % 6;
            want.Sprite(320, 300, 87 + pointerPhase);
        }
        (tick100(f) ? blinkSeen[what].first : blinkSeen[what].second) += 1;
        Picture shot;
        ASSERT_TRUE(ReadBmp8("f" + std::to_string(f) + ".bmp", &shot));
        EXPECT_EQ("", Differences(shot, want));
    }
    // Each screen was seen both in frames where the 100-ms clock fired and
    // in frames where it did not.
    for (const char* what : {"name", "typed", "list"}) {
        EXPECT_GT(blinkSeen[what].first, 0) << what;
        EXPECT_GT(blinkSeen[what].second, 0) << what;
    }
}

}  // namespace
