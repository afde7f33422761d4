// InitApplication: the start-up steps one after another, in the order the
// game depends on. The highscore file is read first, before the window
// exists; a failed display checkpoint ends the start with its message box.

#include "app/startup.h"

#include "app/globals.h"
#include "app/window_proc.h"
#include "gfx/bitmap.h"
#include "gfx/display.h"
#include "sound/sound.h"
#include "store/highscore_table.h"
#include "store/options.h"

namespace {
constexpr const char* kClassName = "ZORVA";
constexpr const char* kWindowTitle = "-- ZORVA --";
}  // namespace

int InitApplication(int cmdShow) {
    InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);

    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hIcon = LoadIconA("APP");
    wc.hCursor = LoadCursorA(IDC_ARROW);
    wc.hbrBackground = GetStockObject(BLACK_BRUSH);
    wc.lpszMenuName = kClassName;
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);

    HWND hwnd = CreateWindowExA(0, kClassName, kWindowTitle, WS_POPUP, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (!hwnd) return 0;

    ShowWindow(hwnd, cmdShow);
    UpdateWindow(hwnd);

    LoadOptions(options, OPTIONS_FILE_NAME);

    const int checkpoint = InitDisplay(hwnd);
    if (checkpoint != 0) return ReportDisplayFailure(hwnd, checkpoint);

    SetColorKeyRGB(BackgroundSurface, RGB(0, 0, 0));
    SetColorKeyRGB(SpriteSheetSurface, RGB(0, 0, 0));

    options.soundAvailable = InitSound(hwnd);
    if (options.soundAvailable != 1) {
        options.soundOn = 0;
        return 1;
    }
    LoadSoundTable(hwnd);
    return 1;
}
