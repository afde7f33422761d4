// The Windows host's window: a borderless popup over the monitor the game
// starts on (Alt+Enter switches to a normal window and back), and the
// system's messages handed to the game through the shared host entry.

#include "hosts/windows/win_host.h"

#include <windowsx.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/program.h"
#include "platform/host.h"
#include "hosts/windows/cp1252.h"
#include "hosts/windows/xinput_pad.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");

constexpr wchar_t kClassName[] = L"ZORVA";
constexpr int kTitleUnits = 128;
constexpr LPARAM kAltDown = 1 << 29;
constexpr LPARAM kRepeat = 1 << 30;

HWND g_window = nullptr;
HICON g_icon = nullptr;
HMONITOR g_startMonitor = nullptr;
int g_refreshHz = 0;
bool g_fullScreen = true;
// The game is active while the window has the focus and is not minimised;
// the shared code passes on only the changes.
bool g_focused = true;
bool g_minimized = false;
winhost::TypedUnits g_typed;

// The monitor under the mouse when the game starts: where it was started.
HMONITOR StartMonitor() {
    if (!g_startMonitor) {
        POINT cursor{0, 0};
        GetCursorPos(&cursor);
        g_startMonitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY);
    }
    return g_startMonitor;
}

RECT MonitorRect(HMONITOR monitor, bool workArea) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return workArea ? info.rcWork : info.rcMonitor;
}

HMONITOR CurrentMonitor() {
    return g_window ? MonitorFromWindow(g_window, MONITOR_DEFAULTTONEAREST) : StartMonitor();
}

int ReadRefreshRate(HMONITOR monitor) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (monitor && GetMonitorInfoW(monitor, &info) &&
        EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode) &&
        mode.dmDisplayFrequency > 1)
        return static_cast<int>(mode.dmDisplayFrequency);
    return 60;  // 0 and 1 stand for the hardware's default
}

void UpdateArea() {
    RECT client;
    if (g_window && GetClientRect(g_window, &client))
        host::SetWindowArea(client.right - client.left, client.bottom - client.top);
}

void UpdateActivation() { host::PostActivation(g_focused && !g_minimized); }

// A normal window: the client area the largest whole multiple of the screen
// that the work area holds (at least one), centred in it.
RECT WindowedRect(HMONITOR monitor, DWORD style) {
    const RECT work = MonitorRect(monitor, true);
    const int workW = work.right - work.left;
    const int workH = work.bottom - work.top;
    RECT best{0, 0, host::kScreenWidth, host::kScreenHeight};
    AdjustWindowRectEx(&best, style, FALSE, 0);
    for (int scale = 2; scale <= 8; ++scale) {
        RECT r{0, 0, host::kScreenWidth * scale, host::kScreenHeight * scale};
        AdjustWindowRectEx(&r, style, FALSE, 0);
        if (r.right - r.left > workW || r.bottom - r.top > workH) break;
        best = r;
    }
    const int w = best.right - best.left;
    const int h = best.bottom - best.top;
    const int x = work.left + (workW - w) / 2;
    const int y = work.top + (workH > h ? (workH - h) / 2 : 0);
    return RECT{x, y, x + w, y + h};
}

void PlaceWindow(bool fullScreen) {
    const HMONITOR monitor = CurrentMonitor();
    const DWORD visible = IsWindowVisible(g_window) ? WS_VISIBLE : 0;
    const DWORD style = fullScreen ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    const RECT r = fullScreen ? MonitorRect(monitor, false) : WindowedRect(monitor, style);
    SetWindowLongPtrW(g_window, GWL_STYLE, static_cast<LONG_PTR>(style | visible));
    SetWindowPos(g_window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    UpdateArea();
    InvalidateRect(g_window, nullptr, FALSE);
}

// The window and taskbar icon from the game's icon picture: an icon image
// is the bitmap at twice its height, its colour rows followed by a mask
// (all zero: every pixel opaque).
HICON IconFromDib(const uint8_t* dib, size_t size) {
    if (!dib || size < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib, sizeof header);
    if (header.biSize < sizeof header || header.biSize > size || header.biWidth <= 0 ||
        header.biWidth > 256 || header.biHeight <= 0 || header.biHeight > 256 ||
        header.biCompression != BI_RGB || header.biBitCount == 0 || header.biBitCount > 32)
        return nullptr;
    const size_t colors = header.biClrUsed ? header.biClrUsed
                                           : (header.biBitCount <= 8 ? 1u << header.biBitCount : 0);
    const size_t width = static_cast<size_t>(header.biWidth);
    const size_t height = static_cast<size_t>(header.biHeight);
    const size_t rows = (width * header.biBitCount + 31) / 32 * 4 * height;
    const size_t maskRows = (width + 31) / 32 * 4 * height;
    const size_t body = header.biSize + colors * sizeof(RGBQUAD) + rows;
    if (colors > 256 || body > size) return nullptr;
    // Once, at start-up.
    uint8_t* image = static_cast<uint8_t*>(std::calloc(1, body + maskRows));
    if (!image) return nullptr;
    std::memcpy(image, dib, body);
    BITMAPINFOHEADER doubled = header;
    doubled.biHeight = header.biHeight * 2;
    doubled.biSizeImage = 0;
    std::memcpy(image, &doubled, sizeof doubled);
    const HICON icon = CreateIconFromResourceEx(image, static_cast<DWORD>(body + maskRows), TRUE,
                                                0x00030000, 0, 0, LR_DEFAULTCOLOR);
    std::free(image);
    return icon;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            host::PostMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            host::PostMouseButton(host::MouseButton::Left, GET_X_LPARAM(lParam),
                                  GET_Y_LPARAM(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            host::PostMouseButton(host::MouseButton::Right, GET_X_LPARAM(lParam),
                                  GET_Y_LPARAM(lParam));
            return 0;
        case WM_KEYDOWN:
            host::PostKey(static_cast<uint32_t>(wParam));  // the game reads real key codes
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_RETURN && (lParam & kAltDown)) {
                if (!(lParam & kRepeat)) {
                    g_fullScreen = !g_fullScreen;
                    PlaceWindow(g_fullScreen);
                }
                return 0;
            }
            if (wParam == VK_F4 && (lParam & kAltDown)) break;  // closes, as everywhere
            // Alt and F10 go to the game and never open the system menu,
            // whose modal loop would stop the game.
            host::PostKey(static_cast<uint32_t>(wParam));
            return 0;
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
            break;
        case WM_CHAR: {
            // Control characters (Ctrl with a letter) are no typed text;
            // Backspace, Enter and Escape reach the game through their keys.
            uint8_t byte = 0;
            if (g_typed.Take(static_cast<char16_t>(wParam), &byte) && byte >= 0x20 && byte != 0x7F)
                host::PostChar(byte);
            return 0;
        }
        case WM_ACTIVATEAPP:
            g_focused = wParam != 0;
            UpdateActivation();
            break;
        case WM_SIZE:
            g_minimized = wParam == SIZE_MINIMIZED;
            if (!g_minimized) host::SetWindowArea(LOWORD(lParam), HIWORD(lParam));
            UpdateActivation();
            return 0;
        case WM_SETCURSOR:
            // The game draws its own crosshair and pointer.
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(nullptr);
                return TRUE;
            }
            break;
        case WM_ERASEBKGND:
            return 1;  // the frame and its bars cover the whole client area
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (HDC dc = BeginPaint(hwnd, &paint)) winhost::PaintFrame(dc);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_CLOSE:
            // The game's own shutdown runs and destroys the window.
            host::PostClose();
            return 0;
        case WM_QUERYENDSESSION:
            // Logoff or shutdown: the session may end as soon as this
            // returns, before the game's own end could save anything, so the
            // new results and the options are saved now, then the game ends
            // as F12 ends it.
            program::SaveFiles();
            return TRUE;
        case WM_ENDSESSION:
            if (wParam) {
                program::SaveFiles();
                host::PostClose();
            }
            return 0;
        case WM_DISPLAYCHANGE:
            g_refreshHz = 0;
            if (g_fullScreen) PlaceWindow(true);
            break;
        case WM_DPICHANGED:
            if (g_fullScreen) {
                PlaceWindow(true);
            } else if (const RECT* r = reinterpret_cast<const RECT*>(lParam)) {
                SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }
            g_refreshHz = 0;
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void TranslateWaiting() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Someone asked the thread to end: the game's own shutdown runs.
            host::PostClose();
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

namespace winhost {

HWND Window() { return g_window; }

void ServeWindowMessages() { TranslateWaiting(); }

int RefreshRate() {
    if (g_refreshHz == 0) g_refreshHz = ReadRefreshRate(CurrentMonitor());
    return g_refreshHz;
}

}  // namespace winhost

namespace host {

int DesktopWidth() {
    const RECT r = MonitorRect(StartMonitor(), false);
    return r.right - r.left;
}

int DesktopHeight() {
    const RECT r = MonitorRect(StartMonitor(), false);
    return r.bottom - r.top;
}

bool OpenHostWindow(const char* title, const uint8_t* iconBmp, size_t iconSize) {
    if (g_window) return false;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!g_icon) g_icon = IconFromDib(iconBmp, iconSize);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC;  // one device context, its stretch mode set once
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = g_icon;
    wc.hIconSm = g_icon;
    wc.hCursor = nullptr;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

    char16_t wideTitle[kTitleUnits];
    winhost::Cp1252ToUtf16(title, wideTitle, kTitleUnits);
    const RECT r = MonitorRect(StartMonitor(), false);
    g_window = CreateWindowExW(WS_EX_APPWINDOW, kClassName, reinterpret_cast<wchar_t*>(wideTitle),
                               WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                               nullptr, instance, nullptr);
    if (!g_window) return false;
    g_fullScreen = true;
    g_focused = true;
    g_minimized = false;
    g_refreshHz = 0;
    UpdateArea();
    return true;
}

void ShowHostWindow() {
    if (!g_window) return;
    ShowWindow(g_window, SW_SHOW);
    SetForegroundWindow(g_window);
    UpdateWindow(g_window);
}

void CloseHostWindow() {
    if (!g_window) return;
    const HWND window = g_window;
    g_window = nullptr;
    DestroyWindow(window);
}

// The system cursor stays hidden over the window whatever the game asks:
// the game draws its own crosshair and pointer.
void SetCursorVisible(bool) {}

void PumpEvents() {
    TranslateWaiting();
    winhost::PollXInput();
}

void WaitEvents() {
    // Returns at once when input already waits. Without a window nothing
    // may ever come: a caller that loops here waits a little each time.
    MsgWaitForMultipleObjectsEx(0, nullptr, g_window ? INFINITE : 10, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    TranslateWaiting();
}

}  // namespace host

namespace winhost {

void ShutdownWindow() {
    if (g_window) host::CloseHostWindow();
    if (g_icon) DestroyIcon(g_icon);
    g_icon = nullptr;
}

}  // namespace winhost
