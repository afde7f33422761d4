// The window class and the one window: creation, showing, destruction and
// the default handling of messages.

#include <cstring>

#include "platform/host.h"
#include "platform/game_taps.h"
#include "platform/win32/resources.h"
#include "platform/win32/window.h"

struct Window {
    WNDPROC proc;
};

namespace {
WNDCLASSA g_class{};
bool g_classRegistered = false;
Window g_window{};
bool g_windowExists = false;
bool g_destroying = false;
}  // namespace

namespace platform {
HWND MainWindow() { return g_windowExists ? &g_window : nullptr; }
}  // namespace platform

BOOL RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName) return 0;
    g_class = *wc;
    g_classRegistered = true;
    return 1;
}

HWND CreateWindowExA(DWORD, const char* className, const char* title, DWORD, int, int, int, int) {
    if (g_windowExists || !g_classRegistered || !className ||
        std::strcmp(className, g_class.lpszClassName) != 0)
        return nullptr;

    platform::ResourceBytes icon{nullptr, 0};
    if (g_class.hIcon &&
        !platform::FindEmbeddedResource(g_class.hIcon, platform::ResourceType::Bitmap, &icon))
        icon = {nullptr, 0};
    if (!host::OpenHostWindow(title ? title : "", icon.data, icon.size)) return nullptr;
    g_window.proc = g_class.lpfnWndProc;
    g_windowExists = true;
    return &g_window;
}

BOOL ShowWindow(HWND hwnd, int) {
    if (!hwnd || hwnd != platform::MainWindow()) return 0;
    host::ShowHostWindow();
    // Showing the top-level window makes the application the active one, and
    // the window hears of it before ShowWindow returns.
    SendMessageA(hwnd, WM_ACTIVATEAPP, 1, 0);
    return 1;
}

BOOL UpdateWindow(HWND hwnd) { return hwnd && hwnd == platform::MainWindow(); }

BOOL DestroyWindow(HWND hwnd) {
    if (!hwnd || hwnd != platform::MainWindow() || g_destroying) return 0;
    g_destroying = true;
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    host::CloseHostWindow();
    g_windowExists = false;
    g_destroying = false;
    return 1;
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM, LPARAM) {
    // Closing destroys the window; nothing else needs a default action here.
    if (message == WM_CLOSE) DestroyWindow(hwnd);
    return 0;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd || hwnd != platform::MainWindow() || !g_window.proc) return 0;
    return g_window.proc(hwnd, message, wParam, lParam);
}

int GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return host::DesktopWidth();
    if (index == SM_CYSCREEN) return host::DesktopHeight();
    return 0;
}

HICON LoadIconA(const char* name) { return name; }
HCURSOR LoadCursorA(const char* name) { return name; }
HBRUSH_STOCK GetStockObject(HBRUSH_STOCK object) { return object; }

HCURSOR SetCursor(HCURSOR cursor) {
    static HCURSOR current = IDC_ARROW;
    HCURSOR previous = current;
    current = cursor;
    host::SetCursorVisible(cursor != nullptr);
    return previous;
}

// The frame driver is the clock's one reader, once a frame; a recording
// keeps every reading, and a replay gives the recorded one.
DWORD GetTickCount() { return platform::TapFrameClock(host::Ticks()); }

int MessageBoxA(HWND, const char* text, const char* caption, UINT) {
    host::ShowMessageBox(caption ? caption : "", text ? text : "");
    return IDOK;
}

void OutputDebugStringA(const char* text) {
    if (text) host::DebugOutput(text);
}
