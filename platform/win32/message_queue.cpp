// The thread's message queue: posted messages in order, the quit request,
// translation of keys into characters and dispatch to the window procedure.
// A fixed ring, so posting never allocates.

#include "platform/host.h"
#include "platform/game_taps.h"
#include "platform/win32/window.h"

namespace {

constexpr int kQueueCapacity = 1024;

MSG g_ring[kQueueCapacity];
// Beside each message: whether a host posted it (input from outside, which a
// recording keeps) or the game itself.
bool g_fromHost[kQueueCapacity];
int g_head = 0;   // index of the oldest message
int g_count = 0;  // messages waiting
bool g_quitPosted = false;
int g_quitCode = 0;

bool PushBack(const MSG& msg, bool fromHost) {
    if (g_count == kQueueCapacity) return false;
    g_ring[(g_head + g_count) % kQueueCapacity] = msg;
    g_fromHost[(g_head + g_count) % kQueueCapacity] = fromHost;
    ++g_count;
    return true;
}

// A translated character is the next message the loop sees.
bool PushFront(const MSG& msg) {
    if (g_count == kQueueCapacity) return false;
    g_head = (g_head + kQueueCapacity - 1) % kQueueCapacity;
    g_ring[g_head] = msg;
    g_fromHost[g_head] = false;
    ++g_count;
    return true;
}

MSG PopFront() {
    MSG msg = g_ring[g_head];
    if (g_fromHost[g_head]) platform::TapInputTaken(msg.message, msg.wParam, msg.lParam);
    g_head = (g_head + 1) % kQueueCapacity;
    --g_count;
    return msg;
}

// The quit request is seen once every posted message before it is served.
bool HasMessage() { return g_count > 0 || g_quitPosted; }

MSG QuitMessage() { return MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0}; }

// Asks the host for events, then the taps (a replay's next step). True
// when the taps have more to give, so that the caller must not wait.
bool Pump() {
    host::PumpEvents();
    return !HasMessage() && platform::TapQueueEmpty();
}

}  // namespace

BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT) {
    if (!HasMessage()) Pump();
    if (!HasMessage()) return 0;
    if (msg) *msg = g_count > 0 ? g_ring[g_head] : QuitMessage();
    return 1;
}

BOOL GetMessageA(MSG* msg, HWND, UINT, UINT) {
    while (!HasMessage()) {
        const bool more = Pump();
        if (!HasMessage() && !more) host::WaitEvents();
    }
    MSG next;
    if (g_count > 0) {
        next = PopFront();
    } else {
        next = QuitMessage();
        g_quitPosted = false;
    }
    if (msg) *msg = next;
    return next.message == WM_QUIT ? 0 : 1;
}

// Blocks until the host has something new. Events already pumped wait in the
// queue, so there is nothing to wait for then.
BOOL WaitMessage() {
    // A replay's next step is never waited for on the host.
    if (!HasMessage() && platform::TapQueueEmpty()) return 1;
    if (!HasMessage()) host::WaitEvents();
    return 1;
}

namespace platform {
// Host input the taps keep from the game (a replay's) counts as taken.
bool PostHostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!TapInputPosted(message, wParam, lParam)) return true;
    return PushBack(MSG{hwnd, message, wParam, lParam}, true);
}

bool ReplaceLastMouseMove(LPARAM position) {
    if (!TapInputPosted(WM_MOUSEMOVE, 0, position)) return true;
    if (g_count == 0) return false;
    MSG& last = g_ring[(g_head + g_count - 1) % kQueueCapacity];
    if (last.message != WM_MOUSEMOVE) return false;
    last.lParam = position;
    return true;
}
}  // namespace platform

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return PushBack(MSG{hwnd, message, wParam, lParam}, false) ? 1 : 0;
}

void PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    g_quitCode = exitCode;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return 0;
    // The hosts deliver printable characters as text of their own; the three
    // control keys the game reads as characters come from the key itself.
    const WPARAM key = msg->wParam;
    if (key != VK_BACK && key != VK_RETURN && key != VK_ESCAPE) return 0;
    return PushFront(MSG{msg->hwnd, WM_CHAR, key, msg->lParam}) ? 1 : 0;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd || msg->hwnd != platform::MainWindow()) return 0;
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
