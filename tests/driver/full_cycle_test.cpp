// The whole cycle by input alone, through the headless driver: intro, menu,
// START, the lead-in, a round with shots at figures whose positions come
// from an objects dump of the same deterministic run, the empty gun, the
// round's end, the name entry and the list; and the files around it.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

struct Target {
    int slot;
    int x, y;  // the object's position, truncated
};

// The active objects of the last dump.
std::vector<json> LastObjects(const DriverRun& run) {
    const std::vector<json> dumps = run.With("objects");
    if (dumps.empty()) return {};
    return dumps.back()["objects"].get<std::vector<json>>();
}

// True when no object but blood is near (x, y): a shot there hits nothing
// else than what it aims at.
bool OnlyNear(const std::vector<json>& objects, int x, int y, int exceptSlot) {
    for (const json& o : objects) {
        if (o["slot"].get<int>() == exceptSlot || o["kind"].get<int>() == 3) continue;
        const double ox = o["x"].get<double>(), oy = o["y"].get<double>();
        if (std::fabs(ox - x) < 24 && std::fabs(oy - 7 - y) < 28) return false;
    }
    return true;
}

// The first figure in the screen's middle with nothing else near it.
bool PickFigure(const std::vector<json>& objects, int minSlot, Target* t) {
    for (const json& o : objects) {
        if (o["kind"].get<int>() != 0 || o["slot"].get<int>() < minSlot) continue;
        const int x = static_cast<int>(o["x"].get<double>());
        const int y = static_cast<int>(o["y"].get<double>());
        if (x < 40 || x > 600 || y < 60 || y > 440) continue;
        if (!OnlyNear(objects, x, y, o["slot"].get<int>())) continue;
        *t = Target{o["slot"].get<int>(), x, y};
        return true;
    }
    return false;
}

std::string Click(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\nstate\n";
}

int32_t Int32At(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return static_cast<int32_t>(v);
}

const std::string kToRound = ScriptToMenu() + "state\nmove 320 405\nclick 320 405\nstate\n";

TEST(FullCycle, IntroMenuRoundNameEntryAndList) {
    TempDir dir;

    // Two figures in flight: one shot in the head, one in the body.
    std::string script = kToRound + "frames 200\nobjects\n";
    DriverRun run = RunDriver(script, {"--no-sound"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<json> objects = LastObjects(run);
    Target head, body;
    ASSERT_TRUE(PickFigure(objects, 0, &head));
    ASSERT_TRUE(PickFigure(objects, head.slot + 1, &body));
    script += Click(head.x, head.y - 12) + Click(body.x, body.y - 7);

    // A later figure shot in the legs, then two misses.
    script += "frames 70\nobjects\n";
    run = RunDriver(script, {"--no-sound"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    objects = LastObjects(run);
    Target legs;
    ASSERT_TRUE(PickFigure(objects, body.slot + 1, &legs));
    int missX = 20, missY = 200;
    while (!OnlyNear(objects, missX, missY, -1) && missX < 620) missX += 40;
    ASSERT_LT(missX, 620);
    script += Click(legs.x, legs.y) + Click(missX, missY) + Click(missX, missY);
    // The sixth click finds the gun empty; one right click loads one shell.
    script += Click(missX, missY) + "rclick 300 300\nstate\n";

    // The round runs out; the name is typed with lower case, an umlaut (a
    // byte above 127), more than 19 characters, and one Backspace.
    script += "frames 7200\nstate\n";
    script += "type max\nchar 228\ntype  mustermann1234567\nstate\nkey BACK\nstate\n";
    script += "key RETURN\nstate\nclick 320 300\nstate\n";
    run = RunDriver(script, {"--no-sound"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<json> s = run.States();
    ASSERT_EQ(s.size(), 14u);

    EXPECT_EQ(s[0]["state"], 3);  // the intro ran into the menu
    EXPECT_EQ(s[1]["state"], 5);  // START: the lead-in
    EXPECT_EQ(s[1]["phaseCounter"], 0);

    EXPECT_EQ(s[2]["state"], 0);
    EXPECT_EQ(s[2]["score"], 60);
    EXPECT_EQ(s[2]["headHits"], 1);
    EXPECT_EQ(s[2]["hits"], 1);
    // The body hit scores 50, and its new head, in a slot after the figure's,
    // is hit by the same shot for 20 more.
    EXPECT_EQ(s[3]["score"], 60 + 50 + 20);
    EXPECT_EQ(s[3]["bodyHits"], 1);
    EXPECT_EQ(s[3]["hits"], 2);
    EXPECT_EQ(s[4]["score"], 150);  // legs
    EXPECT_EQ(s[4]["hits"], 3);
    EXPECT_EQ(s[4]["headHits"], 1);
    EXPECT_EQ(s[4]["bodyHits"], 1);
    EXPECT_EQ(s[6]["score"], 150);  // two misses
    EXPECT_EQ(s[6]["shotsFired"], 5);
    EXPECT_EQ(s[6]["shells"], 0);
    EXPECT_EQ(s[7]["shotsFired"], 5);  // the empty click
    EXPECT_EQ(s[7]["shells"], 0);
    EXPECT_EQ(s[7]["score"], 150);
    EXPECT_EQ(s[8]["shells"], 1);

    EXPECT_EQ(s[9]["state"], 2);  // the round ended
    EXPECT_EQ(s[9]["launched"], 100);
    EXPECT_EQ(s[10]["playerName"], "MAX MUSTERMANN12345");
    EXPECT_EQ(s[11]["playerName"], "MAX MUSTERMANN1234");
    EXPECT_EQ(s[12]["state"], 1);  // the list, the new result on top
    EXPECT_EQ(s[12]["newEntryRow"], 0);
    EXPECT_EQ(s[13]["state"], 3);

    // The result reached the file at exit: row 0, the rest empty.
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("ZORVA Highscore"), &bytes));
    ASSERT_EQ(bytes.size(), 280u);
    EXPECT_EQ(bytes.substr(0, 20), std::string("MAX MUSTERMANN1234\0\0", 20));
    EXPECT_EQ(Int32At(bytes, 200), 3);
    EXPECT_EQ(Int32At(bytes, 240), 150);
    for (int row = 1; row < 10; ++row) {
        EXPECT_EQ(bytes[20 * row], '\0');
        EXPECT_EQ(Int32At(bytes, 200 + 4 * row), -32000);
        EXPECT_EQ(Int32At(bytes, 240 + 4 * row), -32000);
    }

    // The next start shows the stored row in the list from the menu, and a
    // run that enters nothing leaves the file as it was.
    run = RunDriver(ScriptToMenu() + "move 320 420\nclick 320 420\nstate\n", {"--no-sound"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.States().size(), 1u);
    EXPECT_EQ(run.States()[0]["state"], 1);
    EXPECT_EQ(run.States()[0]["newEntryRow"], 99);
    std::string after;
    ASSERT_TRUE(ReadFileBytes(dir.File("ZORVA Highscore"), &after));
    EXPECT_EQ(after, bytes);
}

TEST(FullCycle, StoredCrosshairStyleIsUsedAndWrittenBack) {
    const struct {
        std::string stored;
        int style, afterF1;
    } cases[] = {{std::string("\x05\x00\x00\x00", 4), 5, 6},
                 {std::string("\x4D\x00\x00\x00", 4), 1, 2},  // 77: not a style
                 {std::string("\x08", 1), 8, 0}};
    for (const auto& c : cases) {
        TempDir dir;
        ASSERT_TRUE(WriteFileBytes(dir.File("ZORVA Optionen"), c.stored));
        const DriverRun run = RunDriver(kToRound + "frames 130\nstate\nkey F1\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<json> s = run.States();
        ASSERT_EQ(s.size(), 4u);
        EXPECT_EQ(s[2]["state"], 0);
        EXPECT_EQ(s[2]["crosshairStyle"], c.style);
        EXPECT_EQ(s[3]["crosshairStyle"], c.afterF1);
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(dir.File("ZORVA Optionen"), &bytes));
        EXPECT_EQ(bytes, std::string(1, static_cast<char>(c.afterF1)) + std::string(3, '\0'));
    }
}

TEST(FullCycle, FilesThatCannotBeWrittenDoNotStopTheGame) {
    TempDir dir;
    // Directories where the files belong: they can be neither read nor replaced.
    namespace fs = std::filesystem;
    ASSERT_TRUE(fs::create_directory(dir.File("ZORVA Highscore")));
    ASSERT_TRUE(fs::create_directory(dir.File("ZORVA Optionen")));
    const DriverRun run =
        RunDriver(kToRound + "frames 7200\ntype ok\nkey RETURN\nstate\n", {"--no-sound"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.States().size(), 3u);
    EXPECT_EQ(run.States()[2]["state"], 1);
    EXPECT_EQ(run.States()[2]["newEntryRow"], 0);
    EXPECT_TRUE(fs::is_directory(dir.File("ZORVA Highscore")));
    EXPECT_TRUE(fs::is_directory(dir.File("ZORVA Optionen")));
    EXPECT_FALSE(fs::exists(dir.File("ZORVA Highscore.tmp")));
    EXPECT_FALSE(fs::exists(dir.File("ZORVA Optionen.tmp")));
}

}  // namespace
