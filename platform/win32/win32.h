#pragma once
// The window, message and timer services the game is written against: the
// small part of the Win32 user interface it needs, as our own platform layer.
// Message and key codes keep their Win32 values because the game logic
// compares against them.

#include <cstdint>

using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

struct Window;
using HWND = Window*;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_RBUTTONDOWN = 0x0204;

constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F2 = 0x71;
constexpr WPARAM VK_F8 = 0x77;
constexpr WPARAM VK_F11 = 0x7A;
constexpr WPARAM VK_F12 = 0x7B;

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT MB_OK = 0;
constexpr int IDOK = 1;
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SW_SHOWNORMAL = 1;
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr DWORD WS_POPUP = 0x80000000u;

// Mouse positions travel as two 16-bit words, x low and y high.
inline LPARAM MakeMouseLParam(int x, int y) {
    return static_cast<LPARAM>((static_cast<uint32_t>(y) & 0xFFFFu) << 16 |
                               (static_cast<uint32_t>(x) & 0xFFFFu));
}
inline int LowWord(LPARAM l) { return static_cast<int>(static_cast<uint32_t>(l) & 0xFFFFu); }
inline int HighWord(LPARAM l) {
    return static_cast<int>((static_cast<uint32_t>(l) >> 16) & 0xFFFFu);
}

// Handles of the class attributes. Icons and cursors are named; the stock
// brush is just a marker, the presenter clears to black anyway.
using HICON = const char*;
using HCURSOR = const char*;
using HBRUSH_STOCK = int;
constexpr HBRUSH_STOCK BLACK_BRUSH = 4;
constexpr const char* IDC_ARROW = "arrow";

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH_STOCK hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

// Class and window. There is one class and one window in this program; a
// second registration replaces the first.
BOOL RegisterClassA(const WNDCLASSA* wc);
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                     int y, int width, int height);
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL UpdateWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
int GetSystemMetrics(int index);
HICON LoadIconA(const char* name);
HCURSOR LoadCursorA(const char* name);
HBRUSH_STOCK GetStockObject(HBRUSH_STOCK object);
HCURSOR SetCursor(HCURSOR cursor);

// The message queue.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL WaitMessage();
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);

// Milliseconds since the machine started, 32 bits, wrapping.
DWORD GetTickCount();

int MessageBoxA(HWND hwnd, const char* text, const char* caption, UINT type);
void OutputDebugStringA(const char* text);
