// The recording writer on the game's taps: what it writes for a known
// stream of input and clock readings (a move rides on the frame after it,
// repeated lines are counted, a run is written once it spans a second),
// that the reader unfolds it back to that stream, and that a write that
// fails ends the recording with one line on standard error while the taps
// let the game go on. A recording started aside moves into its folder
// whole, or ends leaving nothing.

#include "replay/recording_writer.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/game_taps.h"
#include "platform/win32/win32.h"
#include "platform/win32/window.h"
#include "replay/command_cursor.h"
#include "replay/recording_lines.h"
#include "tests/support/temp_dir.h"

namespace {

void Move(int x, int y) { platform::TapInputTaken(WM_MOUSEMOVE, 0, MakeMouseLParam(x, y)); }
void Frame(uint32_t tick) { EXPECT_EQ(platform::TapFrameClock(tick), tick); }

std::string Body(const std::string& text) {
    // Everything after the header's three lines.
    size_t at = 0;
    for (int i = 0; i < 3; ++i) at = text.find('\n', at) + 1;
    return text.substr(at);
}

// The build text a proof takes is the one every build writes: this build's
// own, and the other systems' and processors', never another text.
TEST(RecordingWriter, TheBuildTextAProofTakesIsTheOneBuildsWrite) {
    EXPECT_TRUE(replay::IsGameBuild(replay::BuildIdentity())) << replay::BuildIdentity();
    for (const char* build : {"zorva c789d61602b1 linux-x86_64", "zorva 1fe4b2e6be6c windows-i686",
                              "zorva unknown web-wasm32", "zorva 0123456 other-aarch64"})
        EXPECT_TRUE(replay::IsGameBuild(build)) << build;
    for (const char* build :
         {"", "zorva", "zorva c789d61602b1", "zorva c789d61602b1 linux-x86_64 ", "<b>zorva</b>",
          "zorva C789D61602B1 linux-x86_64", "zorva 12345 linux-x86_64", "zorva c789d61602b1 linux",
          "zorva c789d61602b1 mac-x86_64", "zorva c789d61602b1 linux-x86_64\x1b[2J"})
        EXPECT_FALSE(replay::IsGameBuild(build)) << build;
}

TEST(RecordingWriter, WritesDifferencesFoldsMovesAndCountsRepeats) {
    TempDir dir;
    ASSERT_TRUE(replay::StartRecording("r.rec"));
    Move(100, 100);  // no pointer yet to be relative to: its own line
    Frame(4294967000u);
    for (int i = 0; i < 3; ++i) {  // the same move and gap: one counted line
        Move(103 + 3 * i, 98 - 2 * i);
        Frame(4294967016u + 16u * i);  // the clock wraps on the way
    }
    Move(50, 60);  // a move no frame followed, then a press
    platform::TapInputTaken(WM_LBUTTONDOWN, 0, MakeMouseLParam(50, 60));
    Frame(4294967040u);  // 8 ms back in time: a gap the size of the wrapped clock
    for (uint32_t i = 1; i <= 70; ++i) Frame(4294967040u + 17u * i);  // a run of a second is cut
    replay::StopRecording();
    EXPECT_FALSE(replay::Recording());
    EXPECT_EQ(platform::CurrentGameTaps(), nullptr);
    std::string text;
    ASSERT_TRUE(ReadFileBytes("r.rec", &text));
    EXPECT_EQ(text.rfind("# A recorded game of ZORVA", 0), 0u);
    EXPECT_NE(text.find("\nrecording 2\nbuild zorva "), std::string::npos);
    EXPECT_EQ(Body(text),
              "move 100 100\n"
              "frame 4294967000\n"
              "+16 3 -2 *3\n"
              "move 50 60\n"
              "press 50 60\n"
              "+4294967288\n"
              "+17 *59\n"
              "+17 *11\n"
              "end\n");

    // Read back, it is the stream that went in.
    std::vector<replay::Command> commands;
    int line = 0;
    std::string reason;
    ASSERT_TRUE(replay::ParseRecording(text, &commands, &line, &reason, 1000))
        << line << ": " << reason;
    std::vector<std::string> seen;
    replay::CommandCursor cursor(commands);
    for (const replay::Command* c = cursor.Next(); c; c = cursor.Next()) {
        if (c->type == replay::CommandType::Move)
            seen.push_back("move " + std::to_string(c->x) + " " + std::to_string(c->y));
        if (c->type == replay::CommandType::Frame) seen.push_back(std::to_string(c->tick));
    }
    ASSERT_EQ(seen.size(), 1u + 1u + 6u + 1u + 1u + 70u);
    EXPECT_EQ(seen[0], "move 100 100");
    EXPECT_EQ(seen[1], "4294967000");
    EXPECT_EQ(seen[2], "move 103 98");
    EXPECT_EQ(seen[3], "4294967016");
    EXPECT_EQ(seen[6], "move 109 94");
    EXPECT_EQ(seen[7], "4294967048");
    EXPECT_EQ(seen[8], "move 50 60");
    EXPECT_EQ(seen[9], "4294967040");
    EXPECT_EQ(seen.back(), "934");
}

// Started into a scratch file, the recording moves into a new file in its
// folder: the header and the lines written so far come along, and a run of
// frames held back across the move goes on counting in the new file.
TEST(RecordingWriter, AnAsideRecordingMovesIntoItsFolderWhole) {
    TempDir dir;
    ASSERT_TRUE(replay::StartRecordingAside(std::tmpfile()));
    Move(10, 20);
    Frame(1000);
    Frame(1016);
    Frame(1032);  // a run of two gaps held, not yet written
    char path[512] = {};
    ASSERT_TRUE(replay::KeepRecordingIn("recordings", path, sizeof path));
    EXPECT_EQ(std::strncmp(path, "recordings/zorva-", 17), 0) << path;
    Frame(1048);
    replay::StopRecording();
    EXPECT_FALSE(replay::Recording());
    EXPECT_EQ(platform::CurrentGameTaps(), nullptr);
    std::string text;
    ASSERT_TRUE(ReadFileBytes(path, &text));
    EXPECT_NE(text.find("\nrecording 2\nbuild zorva "), std::string::npos);
    EXPECT_EQ(Body(text),
              "move 10 20\n"
              "frame 1000\n"
              "+16 *3\n"
              "end\n");
    const std::string first = path;
    // A recording already in its folder moves no more.
    ASSERT_TRUE(replay::StartRecordingAside(std::tmpfile()));
    EXPECT_FALSE(replay::StartRecordingAside(std::tmpfile()));  // one at a time
    ASSERT_TRUE(replay::KeepRecordingIn("recordings", path, sizeof path));
    EXPECT_FALSE(replay::KeepRecordingIn("recordings", path, sizeof path));
    // Discarded, the moved file goes; the folder and the first file stay.
    replay::DiscardRecording();
    EXPECT_FALSE(replay::Recording());
    EXPECT_NE(first, path);
    EXPECT_FALSE(ReadFileBytes(path, &text));
    EXPECT_TRUE(ReadFileBytes(first, &text));
}

// A folder that cannot be made (a file has its name) ends the recording
// and leaves nothing: the game plays on without taps.
TEST(RecordingWriter, AnAsideRecordingWithNoFolderEndsLeavingNothing) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes("recordings", "not a folder"));
    ASSERT_TRUE(replay::StartRecordingAside(std::tmpfile()));
    Frame(1000);
    EXPECT_FALSE(replay::KeepRecordingIn("recordings", nullptr, 0));
    EXPECT_FALSE(replay::Recording());
    EXPECT_EQ(platform::CurrentGameTaps(), nullptr);
    std::string text;
    ASSERT_TRUE(ReadFileBytes("recordings", &text));
    EXPECT_EQ(text, "not a folder");
    EXPECT_FALSE(AnyFileStartingWith("zorva-"));
    replay::StopRecording();  // nothing more to do
}

#ifndef _WIN32
// A file that may grow no more (the limit a full disk sets): the writer
// says so once on standard error, ends the recording and leaves the taps,
// so the game's own saves go on without it.
// A recording on a stream the host opened: a save point flushes the lines
// still held, so what the stream holds reads as the recording so far.
TEST(RecordingWriter, AStreamRecordingHandsOverWholeLinesAtEachFlush) {
    TempDir dir;
    std::FILE* stream = std::fopen("s.rec", "wb");
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(replay::StartRecordingOnStream(stream, "the stream"));
    Frame(1000);
    for (uint32_t i = 1; i <= 5; ++i) Frame(1000 + 16 * i);
    Move(10, 20);
    ASSERT_TRUE(replay::FlushRecording());
    std::string text;
    ASSERT_TRUE(ReadFileBytes("s.rec", &text));
    EXPECT_EQ(Body(text), "frame 1000\n+16 *5\nmove 10 20\n");
    Frame(1100);
    replay::StopRecording();
    EXPECT_FALSE(replay::FlushRecording());
    ASSERT_TRUE(ReadFileBytes("s.rec", &text));
    EXPECT_EQ(Body(text), "frame 1000\n+16 *5\nmove 10 20\n+20\nend\n");
}

TEST(RecordingWriter, AStreamThatCannotBeWrittenRecordsNothing) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes("r.rec", "x"));
    std::FILE* readOnly = std::fopen("r.rec", "rb");
    ASSERT_NE(readOnly, nullptr);
    EXPECT_FALSE(replay::StartRecordingOnStream(readOnly, "a read-only stream"));
    EXPECT_FALSE(replay::Recording());
    EXPECT_EQ(platform::CurrentGameTaps(), nullptr);
}

TEST(RecordingWriter, AFailedWriteEndsTheRecordingWithOneLine) {
    TempDir dir;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4096;
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ASSERT_TRUE(replay::StartRecording("r.rec"));
    testing::internal::CaptureStderr();
    const char image[3000] = {};
    platform::TapFileWrite("ZORVA Highscore", image, sizeof image);  // 6000 hex digits
    for (uint32_t t = 0; t < 1000; ++t) Frame(1000 + 16 * t);
    const std::string said = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(replay::Recording());
    EXPECT_EQ(platform::CurrentGameTaps(), nullptr);
    EXPECT_EQ(said.rfind("zorva: the recording stopped: cannot write r.rec (", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "more than one line: " << said;
    replay::StopRecording();  // nothing more to do
}
#endif

}  // namespace
