// Start, turn and end of the program, over the game's message loop: waiting
// messages are always served before a frame runs.

#include "app/game_main.h"

#include "app/frame.h"
#include "app/win_main.h"
#include "platform/win32.h"

namespace {
int g_exitCode = 0;
}  // namespace

bool GameStart() {
    g_exitCode = 0;
    return InitApplication(SW_SHOWNORMAL) != 0;
}

TurnResult GameTurn(bool mayWait) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            g_exitCode = static_cast<int>(msg.wParam);
            return TurnResult::Quit;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (appActive) {
        RunFrame();
        return TurnResult::Frame;
    }
    if (mayWait) WaitMessage();
    return TurnResult::Idle;
}

int GameEnd() { return g_exitCode; }
