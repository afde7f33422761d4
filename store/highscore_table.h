#pragma once
// The ten best results and their 280-byte file: the names, then the kills,
// then the points, exactly as they lie in the record.

#include <cstdint>

constexpr int HIGHSCORE_ROWS = 10;
constexpr int HIGHSCORE_NAME_SIZE = 20;
constexpr int32_t HIGHSCORE_EMPTY = -32000;
constexpr int HIGHSCORE_FILE_SIZE = 280;
constexpr const char* HIGHSCORE_FILE_NAME = "ZORVA Highscore";
constexpr int HIGHSCORE_FILE_NAME_SIZE = 60;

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

    // Reads the file and registers the save at exit.
    HighscoreTable();
};

static_assert(sizeof(HighscoreTable::names) + sizeof(HighscoreTable::kills) +
                      sizeof(HighscoreTable::points) == HIGHSCORE_FILE_SIZE,
              "the three row arrays are the file image");

extern HighscoreTable highscoreTable;

void InitHighscoreTable(HighscoreTable& table, const char* fileName);
void LoadHighscores(HighscoreTable& table, const char* fileName);
void SaveHighscores(const HighscoreTable& table, const char* fileName);
void InsertHighscore(HighscoreTable& table, const char* name, int32_t kills, int32_t points);
void GetHighscoreRow(const HighscoreTable& table, int32_t index, HighscoreEntry* row);
void SaveHighscoresIfChanged();
