/*
 * Fills the program's highscore table from its file; a static flag lets later calls reread it
 * without registering a second save.
 */
#include "app/highscores.h"

#include <cstdlib>

#include "app/globals.h"

namespace {

void SaveHighscoresAtExit() { SaveHighscoresIfChanged(highscoreTable); }

}  // namespace

void OpenHighscoreTable() {
    static bool saveRegistered = false;
    InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);
    if (saveRegistered) return;
    saveRegistered = true;
    std::atexit(SaveHighscoresAtExit);
}
