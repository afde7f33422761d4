// Which recordings the game keeps: the names it owns, their order, the tie
// between a recording and a row of the highscore list (read from the tables
// the recording says its game read and wrote), the limits, and the clean-up
// of a real folder holding links, foreign files, cut and forged recordings.

#include "replay/recording_retention.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/highscore_table.h"
#include "tests/support/temp_dir.h"

namespace {

// ---- names and order -------------------------------------------------------

struct NameCase {
    const char* name;
    bool recording;
};

const NameCase kNames[] = {
    {"zorva-20261217-014137.rec", true},
    {"zorva-20261217-014137-1.rec", true},
    {"zorva-20261217-014137-99.rec", true},
    {"zorva-20261217-014137-0.rec", false},
    {"zorva-20261217-014137-05.rec", false},
    {"zorva-20261217-014137-100.rec", false},
    {"zorva-20261217-014137-.rec", false},
    {"zorva-20261217-014137.rec.tmp", false},
    {"zorva-20261217-014137.REC", false},
    {"zorva-2026121-0141370.rec", false},
    {"zorva-20261217x014137.rec", false},
    {"zorva-2026121a-014137.rec", false},
    {"Zorva-20261217-014137.rec", false},
    {"../zorva-20261217-014137.rec", false},
    {"zorva-20261217-014137", false},
    {"ZORVA Highscore", false},
    {"", false},
};

TEST(RecordingName, OnlyTheGamesOwnNames) {
    for (const NameCase& c : kNames)
        EXPECT_EQ(replay::IsRecordingName(c.name), c.recording) << c.name;
    EXPECT_FALSE(replay::IsRecordingName(nullptr));
}

TEST(RecordingName, NewerByTimeThenNumber) {
    // Each name was started after every one below it.
    const char* newestFirst[] = {
        "zorva-20270101-000000.rec",   "zorva-20261217-014137-12.rec",
        "zorva-20261217-014137-2.rec", "zorva-20261217-014137-1.rec",
        "zorva-20261217-014137.rec",   "zorva-20261217-014136-99.rec",
    };
    const size_t n = sizeof newestFirst / sizeof *newestFirst;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            EXPECT_EQ(replay::StartedAfter(newestFirst[i], newestFirst[j]), i < j)
                << newestFirst[i] << " / " << newestFirst[j];
}

// ---- the tie to a row ------------------------------------------------------

struct Row {
    const char* name;
    int32_t kills;
    int32_t points;
};

HighscoreTable Table(std::initializer_list<Row> rows) {
    HighscoreTable t;
    std::memset(t.names, 0, sizeof t.names);
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) t.kills[i] = t.points[i] = HIGHSCORE_EMPTY;
    int i = 0;
    for (const Row& r : rows) {
        std::snprintf(t.names[i], HIGHSCORE_NAME_SIZE, "%s", r.name);
        t.kills[i] = r.kills;
        t.points[i] = r.points;
        ++i;
    }
    return t;
}

// The file image as hex digits, cut to `bytes`.
std::string Hex(const HighscoreTable& t, size_t bytes = HIGHSCORE_FILE_SIZE) {
    std::string image(reinterpret_cast<const char*>(t.names), sizeof t.names);
    for (int32_t v : t.kills)
        for (int b = 0; b < 4; ++b) image += static_cast<char>(static_cast<uint32_t>(v) >> (8 * b));
    for (int32_t v : t.points)
        for (int b = 0; b < 4; ++b) image += static_cast<char>(static_cast<uint32_t>(v) >> (8 * b));
    std::string hex;
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < bytes; ++i) {
        hex += kDigits[static_cast<uint8_t>(image[i]) >> 4];
        hex += kDigits[static_cast<uint8_t>(image[i]) & 15];
    }
    return hex;
}

const HighscoreTable kOld = Table({{"ANNA", 30, 900}, {"BERT", 20, 500}});
// The game entered CARL between them.
const HighscoreTable kAfterCarl = Table({{"ANNA", 30, 900}, {"CARL", 25, 700}, {"BERT", 20, 500}});
// A later game entered DORA on top; CARL moved to row 2.
const HighscoreTable kAfterDora =
    Table({{"DORA", 40, 999}, {"ANNA", 30, 900}, {"CARL", 25, 700}, {"BERT", 20, 500}});

const std::string kHeader = "# A recorded game\nrecording 1\nbuild zorva test linux-x86_64\n";
const std::string kFrames = "sound 1\nframe 10\nmove 3 4\nframe 20\n";

std::string ReadLine(const HighscoreTable& t) { return "file " + Hex(t) + " ZORVA Highscore\n"; }
std::string WroteLine(const HighscoreTable& t) { return "wrote " + Hex(t) + " ZORVA Highscore\n"; }

// The head and tail the clean-up reads, from a whole recording.
unsigned Entered(const std::string& text, const HighscoreTable& listed, size_t part = 8192) {
    const std::string head = text.substr(0, std::min(part, text.size()));
    const std::string tail = text.size() > part ? text.substr(text.size() - part) : text;
    return replay::EnteredListedRows(head.data(), head.size(), tail.data(), tail.size(), listed);
}

struct TieCase {
    const char* name;
    std::string recording;
    HighscoreTable listed;
    unsigned rows;
};

const std::string kCarlGame = kHeader + ReadLine(kOld) + "file 01000000 ZORVA Optionen\n" +
                              kFrames + "wrote 01000000 ZORVA Optionen\n" + WroteLine(kAfterCarl) +
                              "end\n";

const TieCase kTies[] = {
    {"EnteredRowStillListed", kCarlGame, kAfterCarl, 1u << 1},
    {"RowMovedDownIsStillListed", kCarlGame, kAfterDora, 1u << 2},
    {"RowDroppedOut", kCarlGame, kOld, 0},
    {"NoFileAtStartEveryRowEntered",
     kHeader + "file - ZORVA Highscore\n" + kFrames + WroteLine(kOld), kAfterCarl, 0b101},
    // The first row's points are the last bytes read: the second row's
    // points stayed empty, so that row differs from the one written.
    {"ShortFileAtStartCountsItsBytes",
     kHeader + "file " + Hex(kOld, 244) + " ZORVA Highscore\n" + kFrames + WroteLine(kOld),
     kAfterCarl, 1u << 2},
    {"NoResultEnteredNoRow", kHeader + ReadLine(kAfterCarl) + kFrames + WroteLine(kAfterCarl),
     kAfterCarl, 0},
    {"SameRowTwiceOnlyTheNewOne",
     kHeader + ReadLine(Table({{"ANNA", 30, 900}})) + kFrames +
         WroteLine(Table({{"ANNA", 30, 900}, {"ANNA", 30, 900}})),
     Table({{"ANNA", 30, 900}, {"ANNA", 30, 900}}), 1u << 0},
    {"LastWrittenTableCounts",
     kHeader + ReadLine(kOld) + kFrames + WroteLine(kAfterCarl) + kFrames + WroteLine(kOld),
     kAfterCarl, 0},
    {"NothingWritten", kHeader + ReadLine(kOld) + kFrames, kAfterCarl, 0},
    {"WrittenLineCutAtTheEnd",
     kHeader + ReadLine(kOld) + kFrames + WroteLine(kAfterCarl).substr(0, 300), kAfterCarl, 0},
    {"WrittenTableShort",
     kHeader + ReadLine(kOld) + kFrames + "wrote " + Hex(kAfterCarl, 279) + " ZORVA Highscore\n",
     kAfterCarl, 0},
    {"WrittenTableNotHex",
     kHeader + ReadLine(kOld) + kFrames + "wrote " + std::string(560, 'g') + " ZORVA Highscore\n",
     kAfterCarl, 0},
    {"OtherFileWritten",
     kHeader + ReadLine(kOld) + kFrames + "wrote " + Hex(kAfterCarl) + " ZORVA Optionen\n",
     kAfterCarl, 0},
    {"NoTableReadAtStart", kHeader + kFrames + WroteLine(kAfterCarl), kAfterCarl, 0},
    {"NulInsideTheLine",
     kHeader + ReadLine(kOld) + kFrames + "wrote " + Hex(kAfterCarl) + std::string(1, '\0') +
         " ZORVA Highscore\n",
     kAfterCarl, 0},
    {"ForeignText", "GIF89a\x01\x02\nwrote zzz\n\n\n", kAfterCarl, 0},
    {"Empty", "", kAfterCarl, 0},
};

TEST(RecordingTie, RowsTheGameEnteredAndStillListed) {
    for (const TieCase& c : kTies) EXPECT_EQ(Entered(c.recording, c.listed), c.rows) << c.name;
}

TEST(RecordingTie, ATailCutInsideTheLineIsNotTaken) {
    // The tail starts inside the written line: its digits from there on
    // must not read as a shorter table.
    const std::string text = kCarlGame;
    const size_t at = text.find("wrote " + Hex(kAfterCarl));
    ASSERT_NE(at, std::string::npos);
    const std::string tail = text.substr(at + 6 + 2 * 20);
    EXPECT_EQ(replay::EnteredListedRows(text.data(), 4096, tail.data(), tail.size(), kAfterCarl),
              0u);
    // From the line end before it on, it counts.
    const std::string whole = text.substr(at - 1);
    EXPECT_EQ(replay::EnteredListedRows(text.data(), 4096, whole.data(), whole.size(), kAfterCarl),
              2u);
}

// ---- the limits -------------------------------------------------------------

struct LimitCase {
    const char* name;
    std::vector<replay::RecordingFacts> newestFirst;
    replay::RetentionLimits limits;
    std::vector<bool> keep;
};

const LimitCase kLimits[] = {
    {"UnderBoth", {{10, false}, {10, false}}, {3, 100}, {true, true}},
    {"GamesFirst",
     {{1, false}, {1, false}, {1, false}, {1, false}},
     {3, 100},
     {true, true, true, false}},
    {"BytesFirst", {{40, false}, {40, false}, {40, false}}, {3, 100}, {true, true, false}},
    {"BytesExactlyAtTheLimit",
     {{50, false}, {50, false}, {1, false}},
     {5, 100},
     {true, true, false}},
    {"OlderSmallOneGoesAfterABigOne",
     {{10, false}, {200, false}, {1, false}},
     {5, 100},
     {true, false, false}},
    {"ListedKeptAndNotCounted",
     {{1, true}, {1, false}, {500, true}, {1, false}, {1, false}},
     {2, 100},
     {true, true, true, true, false}},
    {"ListedOldestKept", {{1, false}, {1, false}, {1, true}}, {1, 100}, {true, false, true}},
    {"NothingAllowed", {{0, false}, {0, true}}, {0, 0}, {false, true}},
    {"None", {}, {100, 100}, {}},
};

TEST(RecordingLimits, NewestGamesUpToTheFirstLimit) {
    for (const LimitCase& c : kLimits) {
        bool keep[8] = {};
        replay::ChooseKeptRecordings(c.newestFirst.data(), c.newestFirst.size(), c.limits, keep);
        for (size_t i = 0; i < c.keep.size(); ++i)
            EXPECT_EQ(keep[i], c.keep[i]) << c.name << " #" << i;
    }
}

// ---- games whose tables are known (the browser's store) ----------------------

// The same claims by tables as by a recording's text: each listed row
// belongs to the newest game that entered it, and only those are kept
// beyond the limits.
TEST(KeptGames, RowsGoToTheNewestGameThatEnteredThem) {
    uint8_t old[replay::kTableImageBytes], carl[replay::kTableImageBytes],
        dora[replay::kTableImageBytes];
    replay::TableImage(kOld, old);
    replay::TableImage(kAfterCarl, carl);
    replay::TableImage(kAfterDora, dora);
    // Newest first: DORA's game, a game that entered nothing, two games
    // that both entered CARL (a copy), and the oldest, entering CARL too.
    const replay::KeptGame games[] = {
        {10, carl, dora}, {10, dora, dora}, {10, old, carl}, {10, old, carl}, {10, old, carl},
    };
    replay::RecordingFacts facts[5];
    bool keep[5];
    replay::ChooseKeptGames(games, 5, dora, replay::RetentionLimits{1, 100}, facts, keep);
    const bool listed[] = {true, false, true, false, false};
    const bool kept[] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(facts[i].listed, listed[i]) << "#" << i;
        EXPECT_EQ(keep[i], kept[i]) << "#" << i;
        EXPECT_EQ(facts[i].bytes, 10u);
    }
    // Once DORA's row is gone from the list, her game is one of the rest.
    uint8_t carlOnly[replay::kTableImageBytes];
    replay::TableImage(kAfterCarl, carlOnly);
    replay::ChooseKeptGames(games, 5, carlOnly, replay::RetentionLimits{1, 100}, facts, keep);
    EXPECT_FALSE(facts[0].listed);
    EXPECT_TRUE(keep[0]);
    EXPECT_FALSE(keep[1]);
    EXPECT_TRUE(facts[2].listed);
}

// ---- a real folder ------------------------------------------------------------

class RecordingsFolder : public ::testing::Test {
protected:
    TempDir dir;
    std::string folder = dir.File("recordings");

    void SetUp() override { ASSERT_TRUE(std::filesystem::create_directory(folder)); }

    std::string Path(const std::string& name) const { return folder + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(WriteFileBytes(Path(name), text)) << name;
    }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(std::filesystem::symlink_status(Path(name)));
    }
    static std::string Name(int minute, int number = 0) {
        char name[64];
        if (number == 0)
            std::snprintf(name, sizeof name, "zorva-20260101-%02d%02d00.rec", minute / 60,
                          minute % 60);
        else
            std::snprintf(name, sizeof name, "zorva-20260101-%02d%02d00-%d.rec", minute / 60,
                          minute % 60, number);
        return name;
    }
};

TEST_F(RecordingsFolder, KeepsTheNewestGamesAndTheListedOnes) {
    // 110 games, one a minute; the tenth oldest entered CARL, still listed.
    for (int m = 0; m < 110; ++m) Write(Name(m), m == 9 ? kCarlGame : kHeader + kFrames);
    const replay::RetentionOutcome out = replay::CleanRecordings(
        folder.c_str(), Name(109).c_str(), kAfterDora, replay::kRetentionLimits);
    EXPECT_EQ(out.kept, 101);
    EXPECT_EQ(out.listed, 1);
    EXPECT_EQ(out.removed, 9);
    EXPECT_EQ(out.failed, 0);
    for (int m = 0; m < 110; ++m) EXPECT_EQ(Exists(Name(m)), m == 9 || m >= 10) << Name(m);
}

TEST_F(RecordingsFolder, TwentyMegabytesAtMost) {
    // Sparse files of 3 MB: six fit in 20 MB, with the current one.
    for (int m = 0; m < 10; ++m) {
        Write(Name(m), kHeader);
        std::filesystem::resize_file(Path(Name(m)), 3 << 20);
    }
    Write(Name(10), kHeader);
    const replay::RetentionOutcome out =
        replay::CleanRecordings(folder.c_str(), Name(10).c_str(), kOld, replay::kRetentionLimits);
    EXPECT_EQ(out.kept, 7);
    EXPECT_EQ(out.removed, 4);
    for (int m = 0; m < 10; ++m) EXPECT_EQ(Exists(Name(m)), m >= 4) << Name(m);
}

TEST_F(RecordingsFolder, TheCurrentRecordingStaysWhateverItsName) {
    Write(Name(1), "");
    Write(Name(2), "");
    Write(Name(0), "");
    const replay::RetentionOutcome out = replay::CleanRecordings(
        folder.c_str(), Name(0).c_str(), kOld, replay::RetentionLimits{1, 100});
    EXPECT_EQ(out.kept, 1);
    EXPECT_TRUE(Exists(Name(0)));
    EXPECT_FALSE(Exists(Name(1)));
    EXPECT_FALSE(Exists(Name(2)));
}

TEST_F(RecordingsFolder, ForgedClaimsKeepOneRecordingARow) {
    // Fifty old files all claim to have entered CARL: only the newest of
    // them is kept for the row, the others count as plain games.
    for (int m = 0; m < 50; ++m) Write(Name(m), kCarlGame);
    const replay::RetentionOutcome out = replay::CleanRecordings(
        folder.c_str(), nullptr, kAfterCarl, replay::RetentionLimits{2, 1 << 20});
    EXPECT_EQ(out.listed, 1);
    EXPECT_EQ(out.kept, 3);
    EXPECT_TRUE(Exists(Name(49)));
    EXPECT_TRUE(Exists(Name(48)));
    EXPECT_TRUE(Exists(Name(47)));
    EXPECT_FALSE(Exists(Name(46)));
}

// Links and pipes as a POSIX system makes them.
#ifndef _WIN32
TEST_F(RecordingsFolder, TouchesNothingButItsOwnRegularFiles) {
    // Outside the folder: a file a link points at, named like a recording.
    const std::string outside = dir.File("zorva-20200101-000000.rec");
    ASSERT_TRUE(WriteFileBytes(outside, "precious"));
    ASSERT_EQ(symlink(outside.c_str(), Path(Name(0)).c_str()), 0);
    ASSERT_EQ(mkdir(Path(Name(1)).c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(Path(Name(2)).c_str(), 0644), 0);
    Write("notes.txt", "mine");
    Write("zorva-20260101-000300.rec.bak", "mine");
    Write(Name(5), kHeader);
    const replay::RetentionOutcome out =
        replay::CleanRecordings(folder.c_str(), nullptr, kOld, replay::RetentionLimits{0, 0});
    EXPECT_EQ(out.removed, 1);
    EXPECT_FALSE(Exists(Name(5)));
    EXPECT_TRUE(Exists(Name(0)));
    EXPECT_TRUE(Exists(Name(1)));
    EXPECT_TRUE(Exists(Name(2)));
    EXPECT_TRUE(Exists("notes.txt"));
    EXPECT_TRUE(Exists("zorva-20260101-000300.rec.bak"));
    std::string text;
    ASSERT_TRUE(ReadFileBytes(outside, &text));
    EXPECT_EQ(text, "precious");
}

TEST_F(RecordingsFolder, AFolderThatIsALinkIsNotEntered) {
    const std::string real = dir.File("elsewhere");
    ASSERT_EQ(mkdir(real.c_str(), 0755), 0);
    ASSERT_TRUE(WriteFileBytes(real + "/" + Name(0), kHeader));
    const std::string link = dir.File("linked");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    const replay::RetentionOutcome out =
        replay::CleanRecordings(link.c_str(), nullptr, kOld, replay::RetentionLimits{0, 0});
    EXPECT_EQ(out.removed, 0);
    struct stat st;
    EXPECT_EQ(lstat((real + "/" + Name(0)).c_str(), &st), 0);
}

#endif

TEST_F(RecordingsFolder, ForeignNamesAndFoldersStay) {
    ASSERT_TRUE(std::filesystem::create_directory(Path(Name(1))));
    Write("notes.txt", "mine");
    Write("zorva-20260101-000300.rec.bak", "mine");
    Write(Name(5), kHeader);
    const replay::RetentionOutcome out =
        replay::CleanRecordings(folder.c_str(), nullptr, kOld, replay::RetentionLimits{0, 0});
    EXPECT_EQ(out.removed, 1);
    EXPECT_FALSE(Exists(Name(5)));
    EXPECT_TRUE(Exists(Name(1)));
    EXPECT_TRUE(Exists("notes.txt"));
    EXPECT_TRUE(Exists("zorva-20260101-000300.rec.bak"));
}

TEST_F(RecordingsFolder, AMissingFolderIsNoError) {
    const replay::RetentionOutcome out =
        replay::CleanRecordings(dir.File("none").c_str(), nullptr, kOld, replay::kRetentionLimits);
    EXPECT_EQ(out.kept + out.removed + out.failed, 0);
}

}  // namespace
