// What a recording proves (zorva-headless --prove): only rounds the replay
// itself played from their start and entered in the list, with the kills
// and points the replay counted. Forged start-up tables, forged `wrote`
// claims, a missing saving and input no person could make earn nothing,
// while an honest recorded round and the kept whole game are credited.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "store/highscore_table.h"
#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

const std::string kFixture =
    std::string(ZORVA_SOURCE_DIR) + "/tests/driver/recordings/sdl_whole_game.rec";

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void Replace(std::string* text, const std::string& from, const std::string& to) {
    const size_t at = text->find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text->replace(at, from.size(), to);
}

// The table's 280-byte file image as a recording writes it.
std::string TableHex(const HighscoreTable& t) {
    std::string hex;
    char two[3];
    auto put = [&](const void* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            std::snprintf(two, sizeof two, "%02x", static_cast<const unsigned char*>(bytes)[i]);
            hex += two;
        }
    };
    put(t.names, sizeof t.names);
    for (int32_t k : t.kills) {
        const unsigned char le[4] = {
            static_cast<unsigned char>(k), static_cast<unsigned char>(k >> 8),
            static_cast<unsigned char>(k >> 16), static_cast<unsigned char>(k >> 24)};
        put(le, 4);
    }
    for (int32_t p : t.points) {
        const unsigned char le[4] = {
            static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
            static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 24)};
        put(le, 4);
    }
    return hex;
}

HighscoreTable EmptyTable() {
    HighscoreTable t;
    InitHighscoreTable(t, "no such file here");
    return t;
}

// The kept whole game's saving of the table, its last line but one.
std::string FixtureTableLine(const std::string& recording) {
    const size_t at = recording.rfind("\nwrote ");
    const size_t end = recording.find('\n', at + 1);
    return recording.substr(at + 1, end - at - 1);
}

json Proof(const DriverRun& run) {
    for (const json& line : run.lines)
        if (line.contains("proof")) return line["proof"];
    return json();
}

DriverRun Prove(const std::string& recording) {
    Write("game.rec", recording);
    return RunDriverWith({"--prove", "game.rec"});
}

bool Verifies(const std::string& recording) {
    Write("game.rec", recording);
    return RunDriverWith({"--verify", "game.rec"}).exitCode == 0;
}

TEST(Prove, CreditsTheKeptWholeGameWithWhatItsRoundEarned) {
    TempDir dir;
    const DriverRun run = Prove(Slurp(kFixture));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 1u) << run.output;  // one JSON document
    const json proof = Proof(run);
    EXPECT_TRUE(proof["same_files"].get<bool>()) << proof.dump();
    EXPECT_EQ(proof["credited"], 1) << proof.dump();
    ASSERT_EQ(proof["rounds"].size(), 1u) << proof.dump();
    const json& round = proof["rounds"][0];
    EXPECT_EQ(round["name"], "XTESTER");
    EXPECT_EQ(round["kills"], 1);
    EXPECT_EQ(round["points"], 70);
    EXPECT_EQ(round["row"], 1);
    EXPECT_TRUE(round["credited"].get<bool>()) << round.dump();
    EXPECT_TRUE(round["bound"].is_null()) << round.dump();
    EXPECT_EQ(proof["build"], "zorva c789d61602b1 linux-x86_64");
}

// Each forgery still passes --verify, which compares only the last saving
// of each file; --prove credits none of what it claims.
struct Forgery {
    const char* name;
    void (*make)(std::string* recording);
    bool sameFiles;
};

const Forgery kForgeries[] = {
    {"StartUpTableWithAForgedRow",
     [](std::string* r) {
         HighscoreTable start = EmptyTable();
         InsertHighscore(start, "FORGED", 999, 999999);
         HighscoreTable end = start;
         InsertHighscore(end, "XTESTER", 1, 70);
         Replace(r, "file - ZORVA Highscore\n", "file " + TableHex(start) + " ZORVA Highscore\n");
         Replace(r, FixtureTableLine(*r), "wrote " + TableHex(end) + " ZORVA Highscore");
     },
     true},
    {"EarlierSavingClaimingAForgedRow",
     [](std::string* r) {
         HighscoreTable claimed = EmptyTable();
         InsertHighscore(claimed, "FORGED", 999, 999999);
         Replace(r, "sound 1\n", "sound 1\nwrote " + TableHex(claimed) + " ZORVA Highscore\n");
     },
     true},
    {"NoSavingOfTheTable", [](std::string* r) { Replace(r, FixtureTableLine(*r) + "\n", ""); },
     false},
};

void PrintTo(const Forgery& f, std::ostream* os) { *os << f.name; }

class ProveForgeryTest : public ::testing::TestWithParam<Forgery> {};

TEST_P(ProveForgeryTest, CreditsOnlyWhatTheReplayPlayed) {
    const Forgery& f = GetParam();
    TempDir dir;
    std::string recording = Slurp(kFixture);
    f.make(&recording);
    ASSERT_TRUE(Verifies(recording)) << "the forgery no longer passes --verify";
    const DriverRun run = Prove(recording);
    EXPECT_EQ(run.exitCode, f.sameFiles ? 0 : 1) << run.errors;
    const json proof = Proof(run);
    ASSERT_TRUE(proof.is_object()) << run.output;
    EXPECT_EQ(proof["same_files"].get<bool>(), f.sameFiles) << proof.dump();
    // Whatever the recording claims, the only result is the round played.
    ASSERT_EQ(proof["rounds"].size(), 1u) << proof.dump();
    EXPECT_EQ(proof["rounds"][0]["name"], "XTESTER");
    EXPECT_EQ(proof["rounds"][0]["kills"], 1);
    EXPECT_EQ(proof["rounds"][0]["points"], 70);
    EXPECT_EQ(proof["credited"], f.sameFiles ? 1 : 0) << proof.dump();
    EXPECT_EQ(proof.dump().find("999"), std::string::npos) << proof.dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, ProveForgeryTest, ::testing::ValuesIn(kForgeries),
                         [](const ::testing::TestParamInfo<Forgery>& c) {
                             return std::string(c.param.name);
                         });

// A round played by the driver and recorded: its proof holds the kills and
// points the recording game counted, seen in its state before the name.
std::string RoundScript(int shotsPerFrame) {
    std::string s = ScriptToMenu() + "click 320 405\nframes 130\n";
    for (int i = 0; i < 460; ++i) {
        for (int k = 0; k < shotsPerFrame; ++k)
            s += "click " + std::to_string(280 + (i * 7 + k * 13) % 90) + " 300\nrclick 1 1\n";
        s += "frames 15\n";
    }
    return s + "frames 200\nstate\ntype HONEST\nkey RETURN\nframes 100\nkey F12\nframes 10\n";
}

struct Recorded {
    int shotsPerFrame;
    bool credited;
    const char* bound;  // a part of the bound named, or ""
};

class ProveRecordedRoundTest : public ::testing::TestWithParam<Recorded> {};

TEST_P(ProveRecordedRoundTest, CreditsARoundAPersonCouldPlay) {
    const Recorded& c = GetParam();
    TempDir dir;
    const DriverRun made = RunDriver(RoundScript(c.shotsPerFrame), {"--record", "round.rec"});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    ASSERT_FALSE(made.States().empty());
    const json counted = made.States().back();
    ASSERT_GT(counted["hits"].get<int>(), 0) << "no hit: the case shows nothing";
    const DriverRun run = RunDriverWith({"--prove", "round.rec"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const json proof = Proof(run);
    ASSERT_EQ(proof["rounds"].size(), 1u) << run.output;
    const json& round = proof["rounds"][0];
    EXPECT_EQ(round["name"], "HONEST");
    EXPECT_EQ(round["kills"], counted["hits"]) << round.dump();
    EXPECT_EQ(round["points"], counted["score"]) << round.dump();
    EXPECT_EQ(round["credited"].get<bool>(), c.credited) << round.dump();
    EXPECT_EQ(proof["credited"], c.credited ? 1 : 0);
    if (c.credited) {
        EXPECT_TRUE(round["bound"].is_null()) << round.dump();
    } else {
        ASSERT_TRUE(round["bound"].is_string()) << round.dump();
        EXPECT_NE(round["bound"].get<std::string>().find(c.bound), std::string::npos)
            << round.dump();
    }
}

const Recorded kRecorded[] = {
    {1, true, ""},                             // a shot and a reload every 240 ms
    {8, false, "within one second"},           // 16 presses every 240 ms
    {200, false, "400 presses in one frame"},  // a program's burst
};

INSTANTIATE_TEST_SUITE_P(Cases, ProveRecordedRoundTest, ::testing::ValuesIn(kRecorded),
                         [](const ::testing::TestParamInfo<Recorded>& c) {
                             return std::to_string(c.param.shotsPerFrame) + "ShotsEvery15Frames";
                         });

// A recording that holds no round proves none: the start-up table's rows
// are not results.
TEST(Prove, ARecordingWithoutARoundCreditsNothing) {
    TempDir dir;
    HighscoreTable start = EmptyTable();
    InsertHighscore(start, "FORGED", 999, 999999);
    const DriverRun run = Prove("recording 1\nsound 1\nfile " + TableHex(start) +
                                " ZORVA Highscore\nfile - ZORVA Optionen\nframe 1000000\nquit\n"
                                "wrote 01000000 ZORVA Optionen\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const json proof = Proof(run);
    EXPECT_EQ(proof["rounds"].size(), 0u) << proof.dump();
    EXPECT_EQ(proof["credited"], 0);
}

// The pace is judged where it happens: fast frames elsewhere buy no slowed
// stretch, while a real machine's stall passes.
struct Paced {
    const char* name;
    const char* frameMs;
    std::string (*round)();  // the round's frames, from START to the name
    const char* bound;       // a part of the bound named, or null when credited
};

const Paced kPaced[] = {
    // 30 s of 1 ms frames, then 500 ms frames to the round's end: 270
    // frames a second on average, two minutes of slow motion.
    {"FastThenSlowMotion", "1",
     [] {
         std::string s = "frames 11200\nclick 320 405\nframes 2100\nframes 30000\n";
         for (int i = 0; i < 270; ++i) s += "advance 499\nframes 1\n";
         return s + "frames 3500\n";
     },
     "100 frames took 50000 ms"},
    // 60 frames a second with one stall of 8 s in the middle of the round.
    {"StallOfEightSeconds", "16",
     [] {
         return ScriptToMenu() +
                "click 320 405\nframes 130\nframes 2000\nadvance 8000\nframes 5000\nframes 300\n";
     },
     nullptr},
};

void PrintTo(const Paced& c, std::ostream* os) { *os << c.name; }

class ProvePaceTest : public ::testing::TestWithParam<Paced> {};

TEST_P(ProvePaceTest, JudgesEveryStretchOfTheRound) {
    const Paced& c = GetParam();
    TempDir dir;
    const DriverRun made =
        RunDriver(c.round() + "type PACED\nkey RETURN\nframes 100\nkey F12\nframes 10\n",
                  {"--frame-ms", c.frameMs, "--record", "round.rec"});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    const DriverRun run = RunDriverWith({"--prove", "round.rec"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const json proof = Proof(run);
    ASSERT_EQ(proof["rounds"].size(), 1u) << run.output;
    const json& round = proof["rounds"][0];
    EXPECT_EQ(round["name"], "PACED");
    EXPECT_EQ(round["credited"].get<bool>(), c.bound == nullptr) << round.dump();
    if (c.bound) {
        ASSERT_TRUE(round["bound"].is_string()) << round.dump();
        EXPECT_NE(round["bound"].get<std::string>().find(c.bound), std::string::npos)
            << round.dump();
        EXPECT_NE(round["bound"].get<std::string>().find("a slowed game"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProvePaceTest, ::testing::ValuesIn(kPaced),
                         [](const ::testing::TestParamInfo<Paced>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
