// The highscore table: its order, the inserted row, and its 280-byte file.

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "store/highscore_table.h"
#include "tests/store/store_fixture.h"

namespace {

// Low byte first. The value is made unsigned before shifting so that negative numbers keep their
// two's complement bits: -32000 is 0xFFFF8300 and gives 00 83 FF FF.
std::string Int32Bytes(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                       static_cast<char>(u >> 24)};
}

// Pads with zero bytes to the fixed width of a name, and would cut a longer text without leaving a
// terminator.
std::string NameField(const std::string& text) {
    std::string field = text;
    field.resize(HIGHSCORE_NAME_SIZE, '\0');
    return field;
}

// A file image built byte by byte, independent of the game's own encoding.
std::string FileImage(const std::string names[10], const int32_t kills[10],
                      const int32_t points[10]) {
    // The file is stored by column, not by row: names at 0 to 199, kills at 200 to 239, points at
    // 240 to 279. Row i has its name at 20 * i, its kills at 200 + 4 * i and its points at 240 + 4
    // * i.
    std::string image;
    for (int i = 0; i < 10; ++i) image += NameField(names[i]);
    for (int i = 0; i < 10; ++i) image += Int32Bytes(kills[i]);
    for (int i = 0; i < 10; ++i) image += Int32Bytes(points[i]);
    return image;
}

class HighscoreTest : public StoreTest {
protected:
    // Rows 0..9 with kills 90, 80, ..., 0 and points 900, 800, ...
    void FillTable() {
        // Writes the rows directly and leaves `changed` as it is, so a test can still tell whether
        // InsertHighscore set it.
        for (int i = 0; i < HIGHSCORE_ROWS; ++i) {
            std::snprintf(highscoreTable.names[i], HIGHSCORE_NAME_SIZE, "ROW%d", i);
            highscoreTable.kills[i] = 90 - 10 * i;
            highscoreTable.points[i] = 900 - 100 * i;
        }
    }
    HighscoreEntry Row(int32_t index) {
        HighscoreEntry row;
        // Filled with a byte that is neither zero nor a terminator, so a field that
        // GetHighscoreRow leaves unwritten shows up as a wrong value.
        std::memset(&row, 0x55, sizeof row);
        GetHighscoreRow(highscoreTable, index, &row);
        return row;
    }
    static std::string Bytes(const char* name) {
        std::string bytes;
        if (!ReadFileBytes(name, &bytes)) return "(missing)";
        return bytes;
    }
};

TEST_F(HighscoreTest, FirstStartHasTenEmptyRows) {
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) {
        const HighscoreEntry row = Row(i);
        EXPECT_STREQ(row.name, "");
        EXPECT_EQ(row.kills, HIGHSCORE_EMPTY);
        EXPECT_EQ(row.points, HIGHSCORE_EMPTY);
    }
    // An untouched table is not marked as changed, and that mark decides whether leaving the game
    // writes a file.
    EXPECT_EQ(highscoreTable.changed, 0);
    EXPECT_STREQ(highscoreTable.fileName, "ZORVA Highscore");
}

TEST_F(HighscoreTest, FirstResultIsSavedAtExitWithNineEmptyRows) {
    // Even nothing beats an empty row.
    EXPECT_EQ(InsertHighscore(highscoreTable, "ANNA", 0, 0), 0);
    SaveHighscoresIfChanged(highscoreTable);

    std::string names[10] = {"ANNA"};
    int32_t kills[10], points[10];
    // Row 0 holds the real result of 0 and 0; the nine others keep the empty value -32000, which
    // is why even 0 ranks above them.
    for (int i = 0; i < 10; ++i) kills[i] = points[i] = i == 0 ? 0 : -32000;
    const std::string expected = FileImage(names, kills, points);
    ASSERT_EQ(expected.size(), 280u);
    // Offset 204 is the kills of row 1, the first empty row. This checks the byte order without
    // going through Int32Bytes.
    EXPECT_EQ(expected.substr(204, 4), std::string("\x00\x83\xFF\xFF", 4));
    EXPECT_EQ(Bytes("ZORVA Highscore"), expected);
    EXPECT_FALSE(AnyFileStartingWith("ZORVA Highscore.tmp"));
}

// A result to insert into the table made by FillTable, with the row it must land in. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct RankCase {
    const char* name;
    int32_t kills, points;
    int32_t row;  // expected row, or HIGHSCORE_NOT_ENTERED
};

class HighscoreRankTest : public HighscoreTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(HighscoreRankTest, InsertsAtItsRankAndMovesTheRestDown) {
    const RankCase c = GetParam();
    FillTable();
    EXPECT_EQ(InsertHighscore(highscoreTable, "NEW", c.kills, c.points), c.row);
    // A result that does not rank must leave both the rows and the mark alone, or the next save
    // would rewrite the file for nothing.
    if (c.row == HIGHSCORE_NOT_ENTERED) {
        EXPECT_EQ(highscoreTable.changed, 0);
        for (int i = 0; i < HIGHSCORE_ROWS; ++i) EXPECT_EQ(Row(i).kills, 90 - 10 * i);
        return;
    }
    EXPECT_EQ(highscoreTable.changed, 1);
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) {
        const HighscoreEntry row = Row(i);
        // Rows above the new one stay, those below show their upper neighbour. With c.row 4, row 3
        // is still ROW3, row 5 shows ROW4 and ROW9 has dropped out. With c.row 9 just ROW9 is
        // replaced.
        const int old = i < c.row ? i : i - 1;  // the old row now shown here
        if (i == c.row) {
            EXPECT_STREQ(row.name, "NEW");
            EXPECT_EQ(row.kills, c.kills);
            EXPECT_EQ(row.points, c.points);
        } else {
            EXPECT_EQ(row.name, "ROW" + std::to_string(old)) << "row " << i;
            EXPECT_EQ(row.kills, 90 - 10 * old) << "row " << i;
            EXPECT_EQ(row.points, 900 - 100 * old) << "row " << i;
        }
    }
}

// Kills decide first and points only break a tie, so 95 kills with -5 points lead the table while
// -1 kills with 100000 points stay out. A full tie goes below the older row: 60 and 600 match row
// 3 and land in row 4, and the same tie with row 9 finds no row left.
INSTANTIATE_TEST_SUITE_P(Ranks, HighscoreRankTest,
                         ::testing::Values(RankCase{"EqualToRow3GoesBelowIt", 60, 600, 4},
                                           RankCase{"SameKillsMorePointsThanRow0", 90, 901, 0},
                                           RankCase{"SameKillsFewerPointsThanRow0", 90, 899, 1},
                                           RankCase{"MoreKillsFewerPoints", 95, -5, 0},
                                           RankCase{"JustAboveRow9", 0, 1, 9},
                                           RankCase{"EqualToRow9", 0, 0, HIGHSCORE_NOT_ENTERED},
                                           RankCase{"BelowAll", -1, 100000, HIGHSCORE_NOT_ENTERED}),
                         [](const ::testing::TestParamInfo<RankCase>& p) { return p.param.name; });

TEST_F(HighscoreTest, TwoResultsInOneRunGiveTheirOwnRows) {
    EXPECT_EQ(InsertHighscore(highscoreTable, "A", 5, 50), 0);
    EXPECT_EQ(InsertHighscore(highscoreTable, "B", 7, 10), 0);
    // Six kills fall between B's 7 and A's 5, so the 99 points play no part. The return value is
    // the row at the time of the insert: A was told 0 and now stands in row 2.
    EXPECT_EQ(InsertHighscore(highscoreTable, "C", 6, 99), 1);
    EXPECT_STREQ(Row(0).name, "B");
    EXPECT_STREQ(Row(1).name, "C");
    EXPECT_STREQ(Row(2).name, "A");
    // A later result that does not qualify enters nothing; the table stays
    // changed from before.
    FillTable();
    // Row 9 has 0 kills after FillTable, so -1 is below the whole table.
    EXPECT_EQ(InsertHighscore(highscoreTable, "D", -1, 0), HIGHSCORE_NOT_ENTERED);
    EXPECT_EQ(highscoreTable.changed, 1);
}

// An index below 0 reads the first row and one above 9 the last, so no index reads outside the
// arrays.
TEST_F(HighscoreTest, RowIndexIsClamped) {
    FillTable();
    EXPECT_STREQ(Row(-5).name, "ROW0");
    EXPECT_STREQ(Row(12).name, "ROW9");
    EXPECT_EQ(Row(12).points, 0);
}

TEST_F(HighscoreTest, NoResultLeavesTheFileUntouched) {
    // Of full size, so it loads as a table, but with contents the game would not write itself.
    const std::string stored(280, '\x07');
    ASSERT_TRUE(WriteFileBytes("ZORVA Highscore", stored));
    InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);
    // Makes the table in memory differ from the file. If the save ran in spite of the unset mark,
    // the stored bytes would change.
    FillTable();
    InsertHighscore(highscoreTable, "LOW", -100, 0);  // below all ten
    SaveHighscoresIfChanged(highscoreTable);
    EXPECT_EQ(Bytes("ZORVA Highscore"), stored);
}

TEST_F(HighscoreTest, SavedFileLoadsBackTheSameTable) {
    FillTable();
    // 55 kills rank between ROW3 with 60 and ROW4 with 50, so the new row is 4 and the old rows 4
    // to 8 move down by one.
    InsertHighscore(highscoreTable, "MAX 1!", 55, -7);
    SaveHighscoresIfChanged(highscoreTable);
    const std::string saved = Bytes("ZORVA Highscore");
    ASSERT_EQ(saved.size(), 280u);
    // 4 * 20 = 80 is where the name of row 4 starts; the seventh byte checked is its terminator.
    EXPECT_EQ(saved.substr(4 * 20, 7), std::string("MAX 1!\0", 7));
    EXPECT_EQ(saved.substr(200 + 4 * 4, 4), Int32Bytes(55));
    EXPECT_EQ(saved.substr(240 + 4 * 4, 4), Int32Bytes(-7));

    // Initialising again reads the file just saved and clears the mark, so the rows checked below
    // come from disk.
    InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);
    EXPECT_EQ(highscoreTable.changed, 0);
    EXPECT_STREQ(Row(4).name, "MAX 1!");
    EXPECT_EQ(Row(4).kills, 55);
    EXPECT_EQ(Row(4).points, -7);
    // Formerly row 8 with its 10 kills; the old row 9 was pushed out and is not in the file.
    EXPECT_EQ(Row(9).kills, 10);
}

TEST_F(HighscoreTest, ShortFileFillsOnlyTheStart) {
    // The names only, then two more bytes: the low half of row 0's kills.
    std::string image;
    // Ten full name fields make 200 bytes, so the two bytes added next are the first of the kills.
    for (int i = 0; i < 10; ++i) image += NameField("P" + std::to_string(i));
    image += std::string("\x05\x00", 2);
    ASSERT_TRUE(WriteFileBytes("ZORVA Highscore", image));
    InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);

    EXPECT_STREQ(Row(9).name, "P9");
    // -32000 is 00 83 FF FF: the file replaced the 00 83.
    EXPECT_EQ(Row(0).kills, static_cast<int32_t>(0xFFFF0005u));
    // Whatever the file does not reach keeps its default, so the defaults have to be in place
    // before the file is read over them.
    EXPECT_EQ(Row(1).kills, HIGHSCORE_EMPTY);
    EXPECT_EQ(Row(0).points, HIGHSCORE_EMPTY);
}

TEST_F(HighscoreTest, LongFileIsReadToItsFirst280Bytes) {
    std::string names[10] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    int32_t kills[10], points[10];
    for (int i = 0; i < 10; ++i) {
        kills[i] = 10 - i;
        points[i] = 1000 * (10 - i);
    }
    // 288 bytes in all; the eight extra ones must neither shift the rows nor make the load fail.
    ASSERT_TRUE(WriteFileBytes("ZORVA Highscore", FileImage(names, kills, points) + "TRAILING"));
    InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);
    EXPECT_STREQ(Row(9).name, "J");
    EXPECT_EQ(Row(9).kills, 1);
    EXPECT_EQ(Row(9).points, 1000);
    EXPECT_STREQ(Row(0).name, "A");
    EXPECT_EQ(Row(0).points, 10000);
}

TEST_F(HighscoreTest, UnterminatedNameKeepsNineteenCharacters) {
    std::string names[10] = {"", "BOB"};
    int32_t kills[10] = {9, 8}, points[10] = {9, 8};
    std::string image = FileImage(names, kills, points);
    image.replace(0, 20, std::string(20, 'Z'));  // row 0 has no zero byte
    ASSERT_TRUE(WriteFileBytes("ZORVA Highscore", image));
    InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);

    const HighscoreEntry row0 = Row(0);
    // A name field has 20 bytes and the last must be the terminator, so the twentieth Z is lost.
    // Without that limit the text would run on into BOB's field.
    EXPECT_EQ(std::string(row0.name), std::string(19, 'Z'));
    EXPECT_STREQ(Row(1).name, "BOB");
    // The name moves down intact when a better result arrives.
    InsertHighscore(highscoreTable, "TOP", 50, 0);
    EXPECT_EQ(std::string(Row(1).name), std::string(19, 'Z'));
    EXPECT_STREQ(Row(2).name, "BOB");
}

TEST_F(HighscoreTest, ReaderOfAnUnreadableFileKeepsTheDefaults) {
    // A directory under the file's name makes both reading it and putting a new file in its place
    // fail, whatever rights the test runs with.
    ASSERT_TRUE(std::filesystem::create_directory("ZORVA Highscore"));  // cannot be read
    InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);
    EXPECT_EQ(Row(0).kills, HIGHSCORE_EMPTY);
    EXPECT_STREQ(Row(0).name, "");

    // Nor can it be replaced: the save gives up and leaves everything as it was.
    InsertHighscore(highscoreTable, "X", 1, 1);
    // The insert above marked the table as changed, so this save is really attempted, and it must
    // clear away its temporary file after failing.
    SaveHighscoresIfChanged(highscoreTable);
    EXPECT_TRUE(std::filesystem::is_directory("ZORVA Highscore"));
    EXPECT_FALSE(AnyFileStartingWith("ZORVA Highscore.tmp"));
}

// A full disk and a removed current directory are made with POSIX calls
// (a file size limit, rmdir of the working directory), which Windows lacks.
#if !defined(_WIN32)
TEST_F(HighscoreTest, FailedWriteKeepsTheOldFile) {
    std::string names[10] = {"OLD"};
    int32_t kills[10] = {3}, points[10] = {30};
    const std::string old = FileImage(names, kills, points);
    ASSERT_TRUE(WriteFileBytes("ZORVA Highscore", old));
    InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);
    InsertHighscore(highscoreTable, "NEW", 4, 40);

    // A disk that fills up after 100 bytes: the write stops short.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Less than the 280 bytes of the table, so the write fails part way. With SIGXFSZ ignored it
    // returns an error instead of ending the process. Only the soft limit is lowered, so it can be
    // raised again without special rights.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveHighscoresIfChanged(highscoreTable);
    // Lifted before the checks, because the limit holds for every file the process writes, the
    // test program's own output included.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

    // The old scores survive because the new bytes do not go straight into the file that holds
    // them.
    EXPECT_EQ(Bytes("ZORVA Highscore"), old);
    EXPECT_FALSE(AnyFileStartingWith("ZORVA Highscore.tmp"));

    // With room again, the same save goes through.
    SaveHighscoresIfChanged(highscoreTable);
    // Reading back from disk proves the second save. It was attempted at all because the failed
    // one left the table marked as changed.
    InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);
    EXPECT_STREQ(Row(0).name, "NEW");
    EXPECT_STREQ(Row(1).name, "OLD");
}

TEST_F(HighscoreTest, VanishedDirectoryWritesNothingAndDoesNotCrash) {
    // The path is copied first, as it is needed to make the directory again once relative names
    // lead nowhere.
    const std::string here = dir_.path();
    InsertHighscore(highscoreTable, "GONE", 1, 1);
    // rmdir takes only an empty directory, so this also relies on nothing having been written
    // there yet.
    ASSERT_EQ(rmdir(here.c_str()), 0);  // the current directory is removed
    SaveHighscoresIfChanged(highscoreTable);
    // The relative name fails to resolve while the current directory is gone, so the save had no
    // place to leave a file.
    EXPECT_EQ(access("ZORVA Highscore", F_OK), -1);
    ASSERT_EQ(mkdir(here.c_str(), 0700), 0);  // for the fixture to clean up
}
#endif

}  // namespace
