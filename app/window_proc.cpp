// The window procedure: activation, the hidden cursor and the window's end
// here; the input messages go on to their handlers. Every message except
// WM_SETCURSOR is passed on to DefWindowProcA afterwards.

#include "app/window_proc.h"

#include "app/globals.h"
#include "app/input.h"
#include "gfx/display.h"
#include "store/options.h"

int32_t appActive = 0;

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATEAPP:
            appActive = static_cast<int32_t>(wParam);
            break;
        case WM_SETCURSOR:
            // The game draws its own crosshair or pointer.
            SetCursor(nullptr);
            return 1;
        case WM_DESTROY:
            ReleaseDisplay();
            PostQuitMessage(0);
            SaveOptions(options, OPTIONS_FILE_NAME);
            break;
        case WM_KEYDOWN:
            OnKeyDown(hwnd, wParam);
            break;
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
