// Start, turn and end of the program, over the game's message loop: waiting
// messages are always served before a frame runs.

#include "app/game_main.h"

#include <cstdint>
#include <cstring>

#include "app/frame.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "platform/backend.h"
#include "platform/win32.h"

namespace {
int g_exitCode = 0;
uint8_t g_storedRows[HIGHSCORE_FILE_SIZE];  // the table's rows as last read or stored

// Packs names, kills and points back to back in a fixed order, so two states of the table can be
// compared byte by byte.
void RowsImage(uint8_t* image) {
    std::memcpy(image, highscoreTable.names, sizeof highscoreTable.names);
    image += sizeof highscoreTable.names;
    std::memcpy(image, highscoreTable.kills, sizeof highscoreTable.kills);
    image += sizeof highscoreTable.kills;
    std::memcpy(image, highscoreTable.points, sizeof highscoreTable.points);
}
}  // namespace

bool GameStart() {
    g_exitCode = 0;
    const bool started = InitApplication(SW_SHOWNORMAL) != 0;
    RowsImage(g_storedRows);  // the table as read at start-up
    return started;
}

TurnResult GameTurn(bool mayWait) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        // GetMessageA returns zero for WM_QUIT alone, and that message's wParam carries the exit
        // code.
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            g_exitCode = static_cast<int>(msg.wParam);
            return TurnResult::Quit;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Tested after the queue is drained, so a change of appActive made while dispatching already
    // counts in this turn.
    if (appActive) {
        RunFrame();
        return TurnResult::Frame;
    }
    // Blocks until a new message arrives; the next turn serves it, so this one still reports Idle.
    if (mayWait) WaitMessage();
    return TurnResult::Idle;
}

int GameEnd() { return g_exitCode; }

int RunTurnsUntilQuit() {
    for (;;) {
        const TurnResult turn = GameTurn(true);
        if (turn == TurnResult::Quit) break;
        // An idle turn has already blocked in WaitMessage, so pacing is for shown frames.
        if (turn == TurnResult::Frame) backend::PaceFrame();
    }
    return GameEnd();
}

bool StoreNewResults() {
    uint8_t rows[HIGHSCORE_FILE_SIZE];
    RowsImage(rows);
    if (std::memcmp(rows, g_storedRows, sizeof rows) == 0) return false;
    SaveHighscores(highscoreTable, highscoreTable.fileName);
    // The stored image becomes the new reference: a second call with the same rows returns false
    // and writes nothing.
    std::memcpy(g_storedRows, rows, sizeof rows);
    return true;
}

void StoreGameFiles() {
    StoreNewResults();
    SaveOptions(options, OPTIONS_FILE_NAME);
}
