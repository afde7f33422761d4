// Program entry: the start-up steps in their order, the blocking loop over
// the game's turns, and the lifecycle messages of the window.

#include "app/win_main.h"

#include "app/frame.h"
#include "app/game_main.h"
#include "app/globals.h"
#include "app/highscores.h"
#include "app/input.h"
#include "gfx/bitmap.h"
#include "gfx/display.h"
#include "sound/sound.h"
#include "store/options.h"

// Stays 0 until the first WM_ACTIVATEAPP, so the application counts as inactive during the earlier
// start-up steps.
int32_t appActive = 0;

namespace {
// Registration and window creation must use the same class name, hence one constant for both.
constexpr const char* kClassName = "ZORVA";
constexpr const char* kWindowTitle = "-- ZORVA --";
}  // namespace

int InitApplication(int cmdShow) {
    OpenHighscoreTable();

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

    // A popup has no frame or title bar, so from 0, 0 at the screen's size its picture covers the
    // whole screen.
    HWND hwnd = CreateWindowExA(0, kClassName, kWindowTitle, WS_POPUP, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (!hwnd) return 0;

    ShowWindow(hwnd, cmdShow);
    UpdateWindow(hwnd);

    // Must come before InitSound: the result found there then replaces whatever was loaded for
    // soundAvailable.
    LoadOptions(options, OPTIONS_FILE_NAME);

    const int checkpoint = InitDisplay(hwnd);
    // The checkpoint number goes to the report, and the report's result becomes this function's
    // own.
    if (checkpoint != 0) return ReportDisplayFailure(hwnd, checkpoint);

    // Black becomes the colour left out when a copy from either surface asks for its colour key.
    SetColorKeyRGB(BackgroundSurface, RGB(0, 0, 0));
    SetColorKeyRGB(SpriteSheetSurface, RGB(0, 0, 0));

    options.soundAvailable = InitSound(hwnd);
    // Missing sound does not end the start: the sound is switched off, the sound table is skipped
    // and the program still runs.
    if (options.soundAvailable != 1) {
        options.soundOn = 0;
        return 1;
    }
    LoadSoundTable(hwnd);
    return 1;
}

int WinMain() {
    // A failed start goes straight to GameEnd and never enters the loop.
    if (!GameStart()) return GameEnd();
    return RunTurnsUntilQuit();
}

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATEAPP:
            appActive = static_cast<int32_t>(wParam);
            break;
        case WM_SETCURSOR:
            // The game draws its own crosshair or pointer.
            SetCursor(nullptr);
            // Returning here keeps DefWindowProcA from putting the class's arrow cursor back.
            return 1;
        case WM_DESTROY:
            ReleaseDisplay();
            // This only queues the quit message, so the options are still saved before the loop
            // can see it.
            PostQuitMessage(0);
            SaveOptions(options, OPTIONS_FILE_NAME);
            break;
        case WM_KEYDOWN:
            OnKeyDown(hwnd, wParam);
            break;
        // A key that types a character comes twice: as a key code in WM_KEYDOWN and, once
        // translated, as a character here.
        case WM_CHAR:
            OnChar(wParam);
            break;
        case WM_MOUSEMOVE:
            OnMouseMove(lParam);
            break;
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(hwnd, lParam);
            break;
        case WM_RBUTTONDOWN:
            OnRightButtonDown();
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
