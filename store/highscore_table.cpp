#include "store/highscore_table.h"

#include <cstdint>
#include <cstring>

#include "store/game_file.h"
#include "store/little_endian.h"

namespace {

constexpr int NAMES_OFFSET = 0;
constexpr int KILLS_OFFSET = HIGHSCORE_ROWS * HIGHSCORE_NAME_SIZE;
constexpr int POINTS_OFFSET = KILLS_OFFSET + HIGHSCORE_ROWS * 4;
static_assert(POINTS_OFFSET + HIGHSCORE_ROWS * 4 == HIGHSCORE_FILE_SIZE, "280-byte file image");

void EncodeImage(const HighscoreTable& table, uint8_t* image) {
    std::memcpy(image + NAMES_OFFSET, table.names, sizeof table.names);
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) {
        PutInt32LE(image + KILLS_OFFSET + 4 * i, table.kills[i]);
        PutInt32LE(image + POINTS_OFFSET + 4 * i, table.points[i]);
    }
}

void DecodeImage(const uint8_t* image, HighscoreTable& table) {
    std::memcpy(table.names, image + NAMES_OFFSET, sizeof table.names);
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) {
        table.kills[i] = GetInt32LE(image + KILLS_OFFSET + 4 * i);
        table.points[i] = GetInt32LE(image + POINTS_OFFSET + 4 * i);
    }
}

// A name field without a zero byte would be read on into the next field.
// Such a name (the game never writes one) keeps its first 19 characters, so
// every name in the table ends inside its own field.
void EndNamesInTheirFields(HighscoreTable& table) {
    for (char* name : table.names)
        if (std::memchr(name, '\0', HIGHSCORE_NAME_SIZE) == nullptr)
            name[HIGHSCORE_NAME_SIZE - 1] = '\0';
}

void EmptyRows(HighscoreTable& table) {
    std::memset(table.names, 0, sizeof table.names);
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) {
        table.kills[i] = HIGHSCORE_EMPTY;
        table.points[i] = HIGHSCORE_EMPTY;
    }
}

// Copies a text of at most HIGHSCORE_NAME_SIZE - 1 characters and its zero
// byte; the bytes of the field behind the zero stay as they were.
void CopyName(char* field, const char* text) {
    int i = 0;
    for (; i < HIGHSCORE_NAME_SIZE - 1 && text[i] != '\0'; ++i) field[i] = text[i];
    field[i] = '\0';
}

}  // namespace

HighscoreTable::HighscoreTable() : names{}, kills{}, points{}, fileName{}, changed(0) {}

void InitHighscoreTable(HighscoreTable& table, const char* fileName) {
    std::memset(table.fileName, 0, sizeof table.fileName);
    std::strncpy(table.fileName, fileName, sizeof table.fileName - 1);
    EmptyRows(table);
    LoadHighscores(table, table.fileName);
    table.changed = 0;
}

void LoadHighscores(HighscoreTable& table, const char* fileName) {
    // A short file replaces only the start of the table; the rest keeps its
    // values. A stored table is used in the order it was stored.
    uint8_t image[HIGHSCORE_FILE_SIZE];
    EncodeImage(table, image);
    if (ReadGameFile(fileName, image, sizeof image) == 0) return;
    DecodeImage(image, table);
    EndNamesInTheirFields(table);
}

void EncodeHighscoreImage(const HighscoreTable& table, uint8_t* image) {
    EncodeImage(table, image);
}

void DecodeHighscoreImage(const uint8_t* image, size_t size, HighscoreTable& table) {
    EmptyRows(table);
    uint8_t full[HIGHSCORE_FILE_SIZE];
    EncodeImage(table, full);
    std::memcpy(full, image, size < sizeof full ? size : sizeof full);
    DecodeImage(full, table);
    EndNamesInTheirFields(table);
}

void SaveHighscores(const HighscoreTable& table, const char* fileName) {
    uint8_t image[HIGHSCORE_FILE_SIZE];
    EncodeImage(table, image);
    SaveGameFile(fileName, image, sizeof image);
}

int32_t InsertHighscore(HighscoreTable& table, const char* name, int32_t kills, int32_t points) {
    int row = 0;
    while (row < HIGHSCORE_ROWS &&
           !(table.kills[row] < kills || (table.kills[row] == kills && table.points[row] < points)))
        ++row;
    if (row == HIGHSCORE_ROWS) return HIGHSCORE_NOT_ENTERED;
    for (int j = HIGHSCORE_ROWS - 1; j > row; --j) {
        CopyName(table.names[j], table.names[j - 1]);
        table.kills[j] = table.kills[j - 1];
        table.points[j] = table.points[j - 1];
    }
    CopyName(table.names[row], name);
    table.kills[row] = kills;
    table.points[row] = points;
    table.changed = 1;
    return row;
}

void GetHighscoreRow(const HighscoreTable& table, int32_t index, HighscoreEntry* row) {
    if (index < 0) index = 0;
    if (index > HIGHSCORE_ROWS - 1) index = HIGHSCORE_ROWS - 1;
    CopyName(row->name, table.names[index]);
    row->kills = table.kills[index];
    row->points = table.points[index];
}

void SaveHighscoresIfChanged(const HighscoreTable& table) {
    if (table.changed == 1) SaveHighscores(table, table.fileName);
}
