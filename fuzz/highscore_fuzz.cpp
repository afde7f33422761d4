// The highscore reader over any file: the table read from it, the list
// drawn as the highscore screen shows it, a result inserted, the table
// saved and read back unchanged. The file is never a compiled-in resource.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/game_flow.h"
#include "app/globals.h"
#include "app/screens.h"
#include "fuzz/fuzz_input.h"
#include "gfx/display.h"
#include "store/highscore_table.h"

namespace {

constexpr char kFile[] = "FUZZ Highscore";
constexpr char kCopy[] = "FUZZ Highscore copy";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::EnterScratchFolder(argc, argv);
    fuzz::Require(InitDisplay(nullptr) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile(kFile, data, size);
    InitHighscoreTable(highscoreTable, kFile);
    for (const char* name : highscoreTable.names)
        fuzz::Require(std::memchr(name, '\0', HIGHSCORE_NAME_SIZE) != nullptr);
    gameFlow.newEntryRow = NO_NEW_ROW;
    DrawHighscoreScreen();

    HighscoreEntry row;
    for (int32_t i = -1; i <= HIGHSCORE_ROWS; ++i) GetHighscoreRow(highscoreTable, i, &row);
    InsertHighscore(highscoreTable, "FUZZ", 7, 123);
    DrawHighscoreScreen();

    // What is saved reads back as the same table.
    SaveHighscores(highscoreTable, kCopy);
    static HighscoreTable reread;
    InitHighscoreTable(reread, kCopy);
    fuzz::Require(std::memcmp(reread.names, highscoreTable.names, sizeof reread.names) == 0);
    fuzz::Require(std::memcmp(reread.kills, highscoreTable.kills, sizeof reread.kills) == 0);
    fuzz::Require(std::memcmp(reread.points, highscoreTable.points, sizeof reread.points) == 0);
    highscoreTable.changed = 0;  // nothing to save at exit
    return 0;
}
