#pragma once
// The ten best results and their 280-byte file: the names, then the kills,
// then the points, exactly as they lie in the record.

#include <cstddef>
#include <cstdint>

constexpr int HIGHSCORE_ROWS = 10;
constexpr int HIGHSCORE_NAME_SIZE = 20;
constexpr int32_t HIGHSCORE_EMPTY = -32000;
constexpr int HIGHSCORE_FILE_SIZE = 280;
constexpr const char* HIGHSCORE_FILE_NAME = "ZORVA Highscore";
constexpr int HIGHSCORE_FILE_NAME_SIZE = 60;
// What InsertHighscore returns for a result that made no row.
constexpr int32_t HIGHSCORE_NOT_ENTERED = -1;

struct HighscoreEntry {
    char name[HIGHSCORE_NAME_SIZE];
    int32_t kills;
    int32_t points;
};

struct HighscoreTable {
    // The file image: these three arrays, in this order.
    char names[HIGHSCORE_ROWS][HIGHSCORE_NAME_SIZE];
    int32_t kills[HIGHSCORE_ROWS];
    int32_t points[HIGHSCORE_ROWS];
    char fileName[HIGHSCORE_FILE_NAME_SIZE];
    int32_t changed;  // 1 once a result entered the table since start-up

    // Empty and without a file; InitHighscoreTable fills it.
    HighscoreTable();
};

static_assert(sizeof(HighscoreTable::names) + sizeof(HighscoreTable::kills) +
                      sizeof(HighscoreTable::points) ==
                  HIGHSCORE_FILE_SIZE,
              "the three row arrays are the file image");

// Every row empty, then the file read over them; the file name is kept for
// the save.
void InitHighscoreTable(HighscoreTable& table, const char* fileName);
void LoadHighscores(HighscoreTable& table, const char* fileName);
void SaveHighscores(const HighscoreTable& table, const char* fileName);
// Enters the result above the first row it beats (more kills, or as many
// and more points); the rows below move down and the last drops out.
// Returns the row, or HIGHSCORE_NOT_ENTERED when it beats none.
int32_t InsertHighscore(HighscoreTable& table, const char* name, int32_t kills, int32_t points);
void GetHighscoreRow(const HighscoreTable& table, int32_t index, HighscoreEntry* row);
// A file image as the game would read it into an empty table (an image
// shorter than the file fills only the rows it reaches): a replay's check
// and the recordings' clean-up read the tables in a recording through this.
void DecodeHighscoreImage(const uint8_t* image, size_t size, HighscoreTable& table);
// The table's file image, HIGHSCORE_FILE_SIZE bytes, as the game saves it.
void EncodeHighscoreImage(const HighscoreTable& table, uint8_t* image);
// Saves the table to its own file when a result entered it since it was read.
void SaveHighscoresIfChanged(const HighscoreTable& table);
