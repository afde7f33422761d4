// Recordings made to hurt the verifier, through the driver: each is refused
// at its line with its reason and nothing played, its bytes shown escaped
// and cut short; a recording cut inside its last line plays up to it; a
// clock that goes back costs the replay no hours of sound; and files that
// are not regular files are never read.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;
using nlohmann::json;

// No byte a terminal would act on reaches standard error.
bool OnlyPrintable(const std::string& text) {
    for (unsigned char byte : text)
        if ((byte < 0x20 && byte != '\n') || byte >= 0x7F) return false;
    return true;
}

struct Hostile {
    const char* name;
    std::string bytes;
    int exitCode;
    int line;             // the line the message names
    std::string message;  // a part of standard error
};

// The files the game reads at start and the options it writes at its end,
// around the frames and input of each case that plays.
const std::string kStart = "recording 1\nsound 1\nfile - ZORVA Highscore\nfile - ZORVA Optionen\n";
const std::string kEnd = "quit\nwrote 01000000 ZORVA Optionen\nend\n";

const Hostile kHostile[] = {
    {"NulEndsNoNumber", "recording 1\nframe 5\0x\n"s, 2, 2, "control byte \\x00 at byte 8"},
    {"NulAfterAVerb", "recording 1\nquit\0\n"s, 2, 2, "control byte \\x00"},
    {"EscapeCodeInTheBuild", "recording 1\nbuild \x1b]0;owned\x07\n", 2, 2,
     "control byte \\x1b at byte 7"},
    {"FormFeedLine", "recording 1\n\f\n", 2, 2, "control byte \\x0c"},
    {"DeleteByte", "recording 1\nframe 1\x7f\n", 2, 2, "control byte \\x7f"},
    {"HighBytesShownEscapedAndCut", "recording 1\n\xff\xfe" + std::string(100, 'A') + "\n", 2, 2,
     "unknown command: \\xff\\xfe" + std::string(38, 'A') + "...\n"},
    {"FileNameShownEscapedAndCut",
     "recording 1\nwrote 00 \xe2\x80\xae"
     "evil" +
         std::string(60, 'x') + "\n",
     2, 2,
     "\"\\xe2\\x80\\xae"
     "evil" +
         std::string(33, 'x') + "...\" is not one of the game's files"},
    {"BackslashShownEscaped", "recording 1\nkey \\x1b\n", 2, 2, "unknown key: \\\\x1b"},
    {"LineLongerThanAnyRecordingLine",
     "recording 1\nbuild " + std::string(9000, 'a') + "\nframe 1\n", 2, 2,
     "longer than 8448 bytes"},
    {"HandWrittenCommandStopsTheReading",
     "recording 1\nframes 100000000\n" + std::string(100000, '\n') + "\x01\n", 2, 2,
     "not part of a recording"},
    // Cut by a crash inside its last line: played up to the line before.
    {"CutInsideTheEndLine", kStart + "frame 1000000\nquit\nwrote 01000000 ZORVA Optionen\nen", 0, 8,
     "warning: bad.rec: line 8 has no line end (the recording was cut short): it is left out"},
    {"CutInsideTheSavedFile", kStart + "frame 1000000\nquit\nwrote 0100", 1, 7,
     "line 7 has no line end"},
    // Cut inside its last clock reading: "frame 1000016" cut to "frame 10"
    // would be a clock 49.7 days on.
    {"CutInsideTheLastFrameNumber", kStart + "frame 1000000\nframe 10", 1, 6,
     "line 6 has no line end"},
    // A clock that goes back a millisecond wraps round by 49.7 days.
    {"ClockGoesBack", kStart + "frame 1000000\nframe 999999\nframe 1000000\n" + kEnd, 0, 0, ""},
};

void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

class HostileRecordingTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileRecordingTest, IsRefusedAtItsLineOrPlaysWhatIsWhole) {
    const Hostile& c = GetParam();
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes("bad.rec", c.bytes));
    const DriverRun run = RunDriverWith({"--verify", "bad.rec"});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
    if (c.exitCode == 2) {
        EXPECT_NE(run.errors.find("bad.rec: line " + std::to_string(c.line) + ": "),
                  std::string::npos)
            << run.errors;
        EXPECT_TRUE(run.lines.empty()) << "the game ran";
    } else {
        ASSERT_FALSE(run.With("verify").empty()) << run.errors;
    }
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_TRUE(OnlyPrintable(run.errors)) << run.errors;
    // One message line per refusal or warning, never a page of echoed bytes.
    EXPECT_LT(run.errors.size(), 400u) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileRecordingTest, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& c) {
                             return std::string(c.param.name);
                         });

// The clock's 49.7-day wrap replays as the game saw it, and the sound of
// it is mixed only while something sounds: the WAV holds the 60 s a clock
// move writes at most and the few frames after, not 49.7 days. (The run
// stops after five minutes, and CTest's timeout backs that up; neither is
// what the test measures.)
TEST(HostileRecordings, AClockThatGoesBackWritesAMinuteOfSoundNotFiftyDays) {
    TempDir dir;
    ASSERT_TRUE(
        WriteFileBytes("jump.rec", kStart + "frame 1000000\nframe 999999\nframe 1000000\n" + kEnd));
    const DriverRun run = RunDriverWith({"--verify", "jump.rec", "--audio-out", "jump.wav"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_FALSE(run.States().empty());
    // Three frames ran, and the clock reads what the recording's last frame
    // said after its round of 2^32 ms.
    EXPECT_EQ(run.States().back()["presents"], 3) << run.States().back().dump();
    EXPECT_EQ(run.States().back()["tick"], 1000000) << run.States().back().dump();
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size("jump.wav", error);
    ASSERT_FALSE(error);
    constexpr uintmax_t kMinute = 60u * 44100u * 4u;
    EXPECT_GE(size, 44 + kMinute);
    EXPECT_LT(size, 44 + kMinute + 44100u * 4u);
}

// What is not a regular file is refused before a byte is read: a device
// that never ends, a pipe no one writes to, a folder.
TEST(HostileRecordings, OnlyARegularFileIsRead) {
    TempDir dir;
    std::filesystem::create_directory("folder.rec");
    std::vector<std::string> paths = {"folder.rec"};
#ifndef _WIN32
    paths.push_back("/dev/zero");
    ASSERT_EQ(mkfifo("pipe.rec", 0600), 0);
    paths.push_back("pipe.rec");
#endif
    for (const std::string& path : paths) {
        const DriverRun run = RunDriverWith({"--verify", path});
        EXPECT_EQ(run.exitCode, 2) << path;
        EXPECT_NE(run.errors.find(path + ": not a regular file"), std::string::npos) << run.errors;
    }
}

// A file larger than any recording is refused by its size, unread.
TEST(HostileRecordings, AFileLargerThanAnyRecordingIsNotRead) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes("huge.rec", "recording 1\n"));
    std::filesystem::resize_file("huge.rec", (uintmax_t{128} << 20) + 1);  // sparse
    const DriverRun run = RunDriverWith({"--verify", "huge.rec"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("huge.rec: 134217729 bytes, more than a recording holds (134217728)"),
              std::string::npos)
        << run.errors;
}

}  // namespace
