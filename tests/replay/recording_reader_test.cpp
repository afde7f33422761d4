// The recording reader on its own: each limit refuses at the line that
// passes it (with limits small enough to reach here; the real ones and
// their reasons are in replay/recording_limits.h), a last line without its
// end is left out, control bytes are refused, and bytes shown in a message
// are escaped and cut short.

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "replay/command_cursor.h"
#include "replay/recording_lines.h"
#include "replay/recording_load.h"
#include "replay/script.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;

constexpr replay::RecordingLimits kSmall{3, 6, 32, 256};

struct ReaderCase {
    const char* name;
    std::string bytes;
    bool read;          // read and planned
    std::string error;  // a part of the error (or of the warning, when read)
    size_t commands;    // commands kept, when read
};

const ReaderCase kCases[] = {
    {"ThreeFramesFit", "recording 1\nframe 1\nframe 2\nframe 3\n", true, "", 4},
    {"FourthFrame", "recording 1\nframe 1\nframe 2\nframe 3\nframe 4\n", false,
     "line 5: more than 3 frames", 0},
    {"SeventhCommand", "recording 1\nmove 1 1\nmove 1 1\nmove 1 1\nmove 1 1\nmove 1 1\nmove 1 1\n",
     false, "line 7: more than 6 commands", 0},
    {"CommentsAreNoCommands", "recording 1\n#\n#\n#\n#\n#\n#\n#\nframe 1\n", true, "", 2},
    {"LineAtTheLimit", "recording 1\nbuild " + std::string(26, 'a') + "\n", true, "", 2},
    {"LineOverTheLimit", "recording 1\nbuild " + std::string(27, 'a') + "\n", false,
     "line 2: longer than 32 bytes", 0},
    {"CarriageReturnLineEnds", "recording 1\r\nframe 1\r\n", true, "", 2},
    {"FileOverTheLimit", "recording 1\n" + std::string(250, '\n'), false,
     "262 bytes, more than a recording holds (256)", 0},
    {"CutLastLine", "recording 1\nframe 1\nframe 2", true, "line 3 has no line end", 2},
    {"CutFirstLine", "recording", false, "line 1: not a recording", 0},
    {"Empty", "", false, "line 1: not a recording", 0},
    {"NulInANumber", "recording 1\nframe 5\0x\n"s, false, "line 2: control byte \\x00", 0},
    {"TabBetweenWords", "recording 1\nframe\t5\n", true, "", 2},
    // A comment is plain text.
    {"EscapeInAComment", "recording 1\n# \x1b[2J\nframe 1\n", false,
     "line 2: control byte \\x1b at byte 3 of the comment", 0},
    {"NulInAComment", "recording 1\n#\0\nframe 1\n"s, false, "line 2: control byte \\x00", 0},
    {"TabInAComment", "recording 1\n#\tnote\nframe 1\n", true, "", 2},
    // Version 2: frame differences, moves by a distance and repeat counts.
    {"CountedFramesFit", "recording 2\nframe 1\n+1 *2\n", true, "", 3},  // kept folded
    {"CountPassesTheFrames", "recording 2\nframe 1\n+1 *3\n", false, "line 3: more than 3 frames",
     0},
    {"HugeCountRefusedBeforeUnfolding", "recording 2\nframe 1\n+1 *4294967295\n", false,
     "line 3: more than 3 frames", 0},
    {"DifferenceInVersion1", "recording 1\nframe 1\n+1\n", false,
     "line 3: a frame difference in a version-1 recording", 0},
    {"DifferenceBeforeTheFirstFrame", "recording 2\n+1\n", false,
     "line 2: a frame difference before the first frame", 0},
    {"DistanceBeforeAnyMove", "recording 2\nframe 1\n+1 2 2\n", false,
     "line 3: a move by a distance before any move", 0},
    {"MoveOffTheScreen", "recording 2\nframe 1\nmove 0 0\n+1 -1 0\n", false,
     "line 4: the move leaves the screen's coordinates", 0},
    {"CountOfZero", "recording 2\nframe 1\n+1 *0\n", false, "line 3: not a repeat count", 0},
    {"OneCoordinate", "recording 2\nframe 1\n+1 2\n", false, "line 3: a frame line is", 0},
    {"NegativeDifference", "recording 2\nframe 1\n+-1\n", false,
     "line 3: not a frame difference: -1", 0},
    {"DifferencePastTheClock", "recording 2\nframe 1\n+4294967296\n", false,
     "line 3: not a frame difference", 0},
    {"LineAfterTheEnd", "recording 2\nend\nframe 1\n", false,
     "line 3: a line after the recording's end", 0},
    {"SecondVersionLine", "recording 2\nrecording 2\n", false, "line 2: a second version line", 0},
    // Refused at its first line, before the frames after it pass the limit.
    {"NotARecordingStopsAtOnce", "frames 5\nframe 1\nframe 1\nframe 1\nframe 1\n", false,
     "line 1: not a recording", 0},
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class RecordingReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(RecordingReaderTest, ReadsWithinTheLimitsOrNamesTheLine) {
    const ReaderCase& c = GetParam();
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes("r.rec", c.bytes));
    std::vector<replay::Command> commands;
    replay::ReplayPlan plan;
    std::string error;
    std::string warning = "not set";
    const bool read = replay::LoadRecording("r.rec", &commands, &plan, &error, &warning, kSmall);
    EXPECT_EQ(read, c.read) << error;
    if (read) {
        EXPECT_EQ(commands.size(), c.commands);
        if (c.error.empty())
            EXPECT_EQ(warning, "");
        else
            EXPECT_NE(warning.find("r.rec: " + c.error), std::string::npos) << warning;
    } else {
        EXPECT_NE(error.find("r.rec: " + c.error), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordingReaderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& param) {
                             return std::string(param.param.name);
                         });

struct ExcerptCase {
    std::string bytes;
    std::string shown;
};

TEST(ExcerptTest, EscapesEveryByteATerminalActsOnAndCutsAtForty) {
    const ExcerptCase cases[] = {
        {"frame 5", "frame 5"},
        {"\x1b[2J", "\\x1b[2J"},
        {"a\\b", "a\\\\b"},
        {"\0\n\x7f\xff"s, "\\x00\\x0a\\x7f\\xff"},
        {std::string(40, 'a'), std::string(40, 'a')},
        {std::string(41, 'a'), std::string(40, 'a') + "..."},
        {std::string(39, 'a') + "\xe2\x80\xae", std::string(39, 'a') + "\\xe2..."},
    };
    for (const ExcerptCase& c : cases) EXPECT_EQ(replay::Excerpt(c.bytes), c.shown);
}

// Version 2's relative lines unfold to the clock readings and pointer
// places a version-1 recording spells out; the clock wraps both ways.
TEST(RecordingLinesTest, UnfoldsDifferencesDistancesAndCounts) {
    std::vector<replay::Command> commands;
    int line = 0;
    std::string reason;
    ASSERT_TRUE(
        replay::ParseRecording("recording 2\nframe 4294967290\nmove 10 10\n+16 -3 2 *2\nkey 65\n"
                               "+4294967295\nframe 7\n+1\nend\n",
                               &commands, &line, &reason, 100))
        << line << ": " << reason;
    // What each command holds: the version, the clock, the place or the key.
    struct Want {
        replay::CommandType type;
        int64_t value;
        int64_t y;
    };
    using T = replay::CommandType;
    const Want want[] = {{T::Recording, 2, 0}, {T::Frame, 4294967290, 0}, {T::Move, 10, 10},
                         {T::Move, 7, 12},     {T::Frame, 10, 0},         {T::Move, 4, 14},
                         {T::Frame, 26, 0},    {T::Key, 65, 0},           {T::Frame, 25, 0},
                         {T::Frame, 7, 0},     {T::Frame, 8, 0},          {T::End, 0, 0}};
    replay::CommandCursor cursor(commands);
    size_t i = 0;
    for (const replay::Command* c = cursor.Next(); c; c = cursor.Next(), ++i) {
        SCOPED_TRACE("command " + std::to_string(i));
        ASSERT_LT(i, std::size(want));
        EXPECT_EQ(c->type, want[i].type);
        const int64_t value = c->type == T::Recording ? c->version
                              : c->type == T::Frame   ? c->tick
                              : c->type == T::Move    ? c->x
                              : c->type == T::Key     ? c->key
                                                      : 0;
        EXPECT_EQ(value, want[i].value);
        if (want[i].type == T::Move) {
            EXPECT_EQ(c->y, want[i].y);
        }
    }
    EXPECT_EQ(i, std::size(want));
}

// A counted line stays one command until it plays: a few bytes that stand
// for the most frames a recording may hold cost no more memory than any
// line, and unfold with the clock wrapping and the pointer walking on.
TEST(RecordingLinesTest, CountedLinesStayFoldedUntilTheyPlay) {
    const int64_t most = 3600000;
    std::vector<replay::Command> commands;
    int line = 0;
    std::string reason;
    ASSERT_TRUE(replay::ParseRecording("recording 2\nframe 4294967295\nmove 0 0\n+16 *" +
                                           std::to_string(most - 2) +
                                           "\n+1 1 0 *65535\nkey 65\n+1 -1 0\nend\n",
                                       &commands, &line, &reason, most + 65535))
        << line << ": " << reason;
    EXPECT_EQ(commands.size(), 9u);  // one a line
    replay::CommandCursor cursor(commands);
    int64_t frames = 0;
    uint32_t tick = 0;
    int64_t x = -1;
    for (const replay::Command* c = cursor.Next(); c; c = cursor.Next()) {
        if (c->type == replay::CommandType::Frame) {
            ++frames;
            tick = c->tick;
            if (frames == 2) {
                EXPECT_EQ(tick, 15u);  // the clock wrapped
            }
        }
        if (c->type == replay::CommandType::Move) x = c->x;
    }
    EXPECT_EQ(frames, 1 + (most - 2) + 65535 + 1);
    EXPECT_EQ(tick, static_cast<uint32_t>(4294967295u + 16u * (most - 2) + 65535u + 1u));
    EXPECT_EQ(x, 65534);
}

// A counted move is refused when any of its places leaves the screen's
// coordinates, not only its last.
TEST(RecordingLinesTest, CountedMovesStayOnTheCoordinates) {
    const char* cases[] = {"+1 1 0 *65536", "+1 -1 0 *2", "+1 0 65535 *1"};
    for (const char* run : cases) {
        SCOPED_TRACE(run);
        std::vector<replay::Command> commands;
        int line = 0;
        std::string reason;
        EXPECT_FALSE(
            replay::ParseRecording(std::string("recording 2\nframe 1\nmove 0 1\n") + run + "\n",
                                   &commands, &line, &reason, 100000));
        EXPECT_EQ(line, 4);
        EXPECT_EQ(reason, "the move leaves the screen's coordinates");
    }
}

}  // namespace
