// Recorded games through the driver: a game recorded while it is played
// replays to the same files, a changed recording is caught and its first
// difference named, and a malformed or hostile recording is refused with its
// line, never played.

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

// A round with shots across the launch area (the fixed random sequence puts
// a figure under one of them), reloads, the name entry, the list and F12: a
// game that writes both files.
std::string WholeGame() {
    std::string s = ScriptToMenu() + "click 320 405\nframes 130\n";
    for (int i = 0; i < 60; ++i) {
        s += "click " + std::to_string(300 + (i * 7) % 40) + " 300\nframes 15\n";
        if (i % 5 == 4) s += "rclick 1 1\nrclick 1 1\nrclick 1 1\nrclick 1 1\nrclick 1 1\n";
    }
    return s + "frames 7000\ntype REPLAY\nkey RETURN\nframes 100\nkey F12\nframes 10\n";
}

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

const json* Find(const DriverRun& run, const std::string& key) {
    for (const json& line : run.lines)
        if (line.contains(key)) return &line;
    return nullptr;
}

class RecordingTest : public ::testing::Test {
protected:
    // Records the whole game once for every test of the suite.
    static void SetUpTestSuite() {
        TempDir dir;
        const DriverRun run = RunDriver(WholeGame(), {"--record", "game.rec"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        recording_ = new std::string(Slurp("game.rec"));
        highscores_ = new std::string(Slurp("ZORVA Highscore"));
    }
    static void TearDownTestSuite() {
        delete recording_;
        delete highscores_;
    }
    static std::string* recording_;
    static std::string* highscores_;
};
std::string* RecordingTest::recording_ = nullptr;
std::string* RecordingTest::highscores_ = nullptr;

TEST_F(RecordingTest, HoldsTheInputTheClockAndTheFilesInTheScriptLanguage) {
    const std::string& r = *recording_;
    EXPECT_EQ(r.rfind("# ", 0), 0u);
    EXPECT_NE(r.find("\nrecording 2\nbuild zorva "), std::string::npos);
    EXPECT_NE(r.find("\nfile - ZORVA Highscore\n"), std::string::npos);
    EXPECT_NE(r.find("\nsound 1\n"), std::string::npos);
    EXPECT_NE(r.find("\nmove 320 405\npress 320 405\n"), std::string::npos);
    EXPECT_NE(r.find("\nrpress 1 1\n"), std::string::npos);
    EXPECT_NE(r.find("\nchar 82\nchar 69\n"), std::string::npos);  // "RE" typed
    EXPECT_NE(r.find("\nkey 13\n"), std::string::npos);
    EXPECT_NE(r.find("\nkey 123\n"), std::string::npos);  // F12
    EXPECT_NE(r.find("\nwrote 01000000 ZORVA Optionen\n"), std::string::npos);
    // The characters TranslateMessage makes from Enter are the game's own.
    EXPECT_EQ(r.find("\nchar 13\n"), std::string::npos);
    // The clock as differences, the driver's even frames folded into
    // counted lines, and the end written when the game closed.
    EXPECT_NE(r.find("\nframe 1000016\n"), std::string::npos);
    EXPECT_NE(r.find("\n+16 *63\n"), std::string::npos);
    EXPECT_EQ(r.substr(r.size() - 5), "\nend\n");
    // A whole game (the intro, a round of 112 s, the name and the list)
    // stays small: one line a second of play, the files and the input.
    EXPECT_LT(r.size(), 16u * 1024) << r.size() << " bytes";
}

#ifndef _WIN32
// The disk fills while the game is recorded (files may grow to 3000 bytes
// and no further, as the driver's run sees it): the game plays to its end
// as before, nothing is shown, standard error holds one line, and the
// highscore and options files are saved whole, the same as when nothing
// failed.
TEST_F(RecordingTest, AFullDiskStopsTheRecordingNeverTheGame) {
    TempDir dir;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 3000;
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);  // the driver inherits it
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const DriverRun run = RunDriver(WholeGame(), {"--record", "game.rec"});
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.rfind("zorva: the recording stopped: cannot write game.rec (", 0), 0u)
        << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_TRUE(run.With("messagebox").empty()) << run.output;
    EXPECT_EQ(Slurp("ZORVA Highscore"), *highscores_);
    EXPECT_EQ(Slurp("ZORVA Optionen"), std::string("\x01\0\0\0", 4));
    const std::string cut = Slurp("game.rec");
    EXPECT_LE(cut.size(), 3000u);
    EXPECT_EQ(cut.find("\nwrote "), std::string::npos);
}
#endif

TEST_F(RecordingTest, VerifiesAndLeavesThePlayersFilesAlone) {
    TempDir dir;
    Write("game.rec", *recording_);
    Write("ZORVA Highscore", "the player's own");
    const DriverRun run = RunDriverWith({"--verify", "game.rec"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const json* verdict = Find(run, "verify");
    ASSERT_NE(verdict, nullptr);
    EXPECT_TRUE((*verdict)["verify"].get<bool>()) << verdict->dump();
    const json* list = Find(run, "highscore");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ((*list)["highscore"][0]["name"], "REPLAY");
    EXPECT_GT((*list)["highscore"][0]["points"].get<int>(), 0) << "no hit in the round";
    EXPECT_EQ(Slurp("ZORVA Highscore"), "the player's own");
    EXPECT_TRUE(run.errors.empty()) << run.errors;  // same build: no warning
}

// The replay's files live in memory: a verify needs no temporary folder
// (none is made, so none is left behind when it is killed) and writes
// nothing where it runs.
TEST_F(RecordingTest, AVerifyNeedsNoFolderAndWritesNoFile) {
    TempDir dir;
    Write("game.rec", *recording_);
#ifndef _WIN32
    // A temporary folder that cannot be made: a replay that wanted one
    // would stop.
    Write("not-a-folder", "");
    const char* previous = std::getenv("TMPDIR");
    const std::string kept = previous ? previous : "";
    setenv("TMPDIR", (dir.path() + "/not-a-folder").c_str(), 1);
#endif
    const DriverRun run = RunDriverWith({"--verify", "game.rec"});
#ifndef _WIN32
    if (previous)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
#endif
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_FALSE(run.With("verify").empty()) << run.errors;
    EXPECT_TRUE(run.With("verify")[0]["verify"].get<bool>());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename() != "not-a-folder")
            names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"game.rec"}));
}

TEST_F(RecordingTest, ReplayPrintsTheStateAndTheList) {
    TempDir dir;
    Write("game.rec", *recording_);
    const DriverRun run = RunDriverWith({"--replay", "game.rec"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_FALSE(run.States().empty());
    EXPECT_EQ(run.States().back()["playerName"], "REPLAY");
    EXPECT_EQ(Find(run, "verify"), nullptr);
    ASSERT_NE(Find(run, "highscore"), nullptr);
}

TEST_F(RecordingTest, AChangedSaveIsNamedByItsRow) {
    TempDir dir;
    std::string r = *recording_;
    const size_t at = r.rfind("wrote ");
    const size_t hex = r.find(' ', at) + 1;
    ASSERT_EQ(r.compare(r.find(' ', hex) + 1, 15, "ZORVA Highscore"), 0);
    // The first row's kills, at byte 200 of the table.
    r.replace(hex + 400, 8, "63000000");
    Write("game.rec", r);
    const DriverRun run = RunDriverWith({"--verify", "game.rec"});
    EXPECT_EQ(run.exitCode, 1);
    const json* verdict = Find(run, "verify");
    ASSERT_NE(verdict, nullptr);
    EXPECT_FALSE((*verdict)["verify"].get<bool>());
    EXPECT_NE((*verdict)["detail"].get<std::string>().find(
                  "ZORVA Highscore row 1: recorded REPLAY 99 kills"),
              std::string::npos)
        << verdict->dump();
}

TEST_F(RecordingTest, AnotherBuildReplaysWithAWarning) {
    TempDir dir;
    std::string r = *recording_;
    const size_t at = r.find("\nbuild ") + 7;
    r.replace(at, r.find('\n', at) - at, "zorva 0123456789ab windows-i686");
    Write("game.rec", r);
    const DriverRun run = RunDriverWith({"--verify", "game.rec"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("warning: recorded with \"zorva 0123456789ab windows-i686\""),
              std::string::npos)
        << run.errors;
}

// A crash (or a full disk) cuts the recording inside its last line: the
// lines before it are what happened, and they still verify.
TEST_F(RecordingTest, ARecordingCutInsideItsLastLineVerifiesUpToIt) {
    TempDir dir;
    std::string r = *recording_;
    ASSERT_EQ(r.back(), '\n');
    const size_t lastLine = r.rfind('\n', r.size() - 2) + 1;
    r.resize(r.size() - 3);  // the last line without its end and two bytes
    Write("cut.rec", r);
    const DriverRun run = RunDriverWith({"--verify", "cut.rec"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const json* verdict = Find(run, "verify");
    ASSERT_NE(verdict, nullptr);
    EXPECT_TRUE((*verdict)["verify"].get<bool>()) << verdict->dump();
    const std::string lineNumber =
        std::to_string(std::count(r.begin(), r.begin() + lastLine, '\n') + 1);
    EXPECT_NE(run.errors.find("warning: cut.rec: line " + lineNumber + " has no line end"),
              std::string::npos)
        << run.errors;
}

struct BadRecording {
    const char* name;
    const char* text;
    int line;
    const char* reason;
};

const BadRecording kBad[] = {
    {"NotARecording", "frame 5\n", 1, "not a recording"},
    {"UnknownVersion", "recording 3\n", 1, "version 3 is not known"},
    {"HandWrittenCommand", "recording 1\nframe 1\nframes 100000000\n", 3,
     "not part of a recording"},
    {"PathOutsideTheGame", "recording 1\nfile 00 ../../etc/passwd\n", 2,
     "is not one of the game's files"},
    {"AbsolutePath", "recording 1\nwrote 00 /tmp/x\n", 2, "is not one of the game's files"},
    {"OddHex", "recording 1\nwrote 0 ZORVA Optionen\n", 2, "even number of hex digits"},
    {"NotHex", "recording 1\nfile 0g ZORVA Optionen\n", 2, "not a hex digit"},
    {"HugeFile", nullptr, 2, "at most 4096 bytes"},
    {"NoName", "recording 1\nfile 00\n", 2, "contents and a name"},
    {"ClockOutOfRange", "recording 1\nframe 4294967296\n", 2, "not a number in range"},
    {"PositionOutOfRange", "recording 1\nmove 70000 1\n", 2, "not a number in range"},
    {"Garbage", "recording 1\n\x01\x02\xff\n", 2, "control byte \\x01"},
};

void PrintTo(const BadRecording& c, std::ostream* os) { *os << c.name; }

class BadRecordingTest : public ::testing::TestWithParam<BadRecording> {};

TEST_P(BadRecordingTest, IsRefusedWithItsLineAndNothingIsPlayed) {
    const BadRecording& c = GetParam();
    TempDir dir;
    const std::string text =
        c.text ? c.text : "recording 1\nfile " + std::string(2 * 4097, 'a') + " ZORVA Optionen\n";
    Write("bad.rec", text);
    const DriverRun run = RunDriverWith({"--verify", "bad.rec"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("bad.rec: line " + std::to_string(c.line) + ": "), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    EXPECT_TRUE(run.lines.empty()) << "the game ran";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRecordingTest, ::testing::ValuesIn(kBad),
                         [](const ::testing::TestParamInfo<BadRecording>& c) {
                             return std::string(c.param.name);
                         });

TEST(Recordings, APlainScriptMayNotHoldOne) {
    TempDir dir;
    const DriverRun run = RunDriver("recording 1\nframe 5\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("play it with --replay or --verify"), std::string::npos)
        << run.errors;
}

TEST(Recordings, AMachineWithoutSoundReplaysWithoutSound) {
    TempDir dir;
    ASSERT_EQ(
        RunDriver(ScriptToMenu() + "key F12\n", {"--no-sound", "--record", "quiet.rec"}).exitCode,
        0);
    EXPECT_NE(Slurp("quiet.rec").find("\nsound 0\n"), std::string::npos);
    const DriverRun run = RunDriverWith({"--verify", "quiet.rec"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_FALSE(run.States().empty());
    EXPECT_EQ(run.States().back()["soundAvailable"], 0);
}

TEST(Recordings, ARecordingIsNeverWrittenOverAnExistingFile) {
    TempDir dir;
    Write("taken.rec", "keep");
    const DriverRun run = RunDriver("frames 1\n", {"--record", "taken.rec"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(Slurp("taken.rec"), "keep");
}

}  // namespace
