// Start, turn and end of the program, over the game's message loop: waiting
// messages are always served before a frame runs.

#include "app/program.h"

#include "app/frame.h"
#include "app/game_flow.h"
#include "app/globals.h"
#include "app/menu_layout.h"
#include "app/startup.h"
#include "app/state_report.h"
#include "app/window_proc.h"
#include "gfx/black_pen_brush.h"
#include "platform/host.h"
#include "platform/win32/win32.h"
#include "store/highscore_table.h"
#include "store/options.h"

namespace program {
namespace {
int g_exitCode = 0;
bool g_shutDown = false;
}  // namespace

// Both values are reset first, so Shutdown does its full work after this start even if an earlier
// run was already shut down.
bool Start() {
    g_exitCode = 0;
    g_shutDown = false;
    return InitApplication(SW_SHOWNORMAL) != 0;
}

TurnResult Turn(bool mayWait) {
    MSG msg;
    // Peeking leaves the message in the queue, so GetMessageA finds one waiting and does not
    // block. It returns 0 for WM_QUIT, which ends the turn before another frame runs.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            g_exitCode = static_cast<int>(msg.wParam);
            return TurnResult::Quit;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Tested after the messages are served, so a change made by one of them counts in this same
    // turn.
    if (appActive) {
        RunFrame();
        return TurnResult::Frame;
    }
    if (mayWait) WaitMessage();
    return TurnResult::Idle;
}

void RunBlocking() {
    for (;;) {
        const TurnResult turn = Turn(true);
        if (turn == TurnResult::Quit) return;
        // An idle turn needs no pacing, as Turn(true) has already waited for an event.
        if (turn == TurnResult::Frame) host::PaceFrame();
    }
}

int Shutdown() {
    if (g_shutDown) return g_exitCode;
    g_shutDown = true;
    host::CloseAudio();
    SaveHighscoresIfChanged(highscoreTable);
    DeleteBlackPenBrush(blackPenBrush);
    return g_exitCode;
}

bool SaveNewResults() {
    if (highscoreTable.changed != 1) return false;
    SaveHighscores(highscoreTable, highscoreTable.fileName);
    // Saved: the end has nothing more to save unless another result enters.
    highscoreTable.changed = 0;
    return true;
}

// The options are written each time, the highscores only when a result has entered since the last
// save.
void SaveFiles() {
    SaveNewResults();
    SaveOptions(options, OPTIONS_FILE_NAME);
}

const HighscoreTable& Highscores() { return highscoreTable; }

Flow CurrentFlow() {
    switch (gameFlow.state) {
        case STATE_PLAYING:
        case STATE_GET_READY:
            return Flow::Round;
        case STATE_NAME_ENTRY:
            return Flow::NameEntry;
        default:
            return Flow::Other;
    }
}

// Goes by the height passed in, not by the stored selection; x is ignored because the bands span
// the full width. From 445 down the answer is true while the menu is up.
bool PressEndsProgram(int, int y) {
    return gameFlow.state == STATE_MENU && MenuItemAt(y) == MENU_END;
}

const char* PlayerName() { return gameFlow.playerName; }

// The leading :: picks the global function; without it this one would call itself without end.
void PrintState(std::FILE* out, uint64_t presents) { ::PrintState(out, presents); }

}  // namespace program
