// Nothing is allocated during play: the game runs in this process on the
// headless back end while every heap allocation is counted.

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/frame.h"
#include "app/game_flow.h"
#include "app/round_stats.h"
#include "app/startup.h"
#include "hosts/headless/headless.h"
#include "platform/win32/window.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
// Where the first counted allocation came from, printed when the test fails.
void* g_firstCaller[24];
int g_firstCallerDepth = 0;

void Count() {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    if (g_allocations.fetch_add(1) == 0) {
        g_counting = false;  // backtrace itself must not be counted
        g_firstCallerDepth = backtrace(g_firstCaller, 24);
        g_counting = true;
    }
}

void PrintFirstCaller() {
    if (g_firstCallerDepth > 0)
        backtrace_symbols_fd(g_firstCaller, g_firstCallerDepth, STDERR_FILENO);
}
}  // namespace

extern "C" {
void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void free(void* p) { __libc_free(p); }
}

namespace {

void* volatile g_sink = nullptr;

void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) return;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        headless::AdvanceTicks(16);
        RunFrame();
    }
}

void Post(UINT message, WPARAM wParam, int x, int y) {
    PostMessageA(platform::MainWindow(), message, wParam, MakeMouseLParam(x, y));
}

TEST(Allocation, TheCounterSeesAnAllocation) {
    g_counting = true;
    g_sink = std::malloc(64);
    g_counting = false;
    std::free(g_sink);
    EXPECT_EQ(g_allocations.load(), 1);
}

TEST(Allocation, NoneDuringARoundOrBetweenTheScreens) {
    backtrace(g_firstCaller, 1);  // loads the unwinder before counting starts
    g_allocations = 0;
    g_firstCallerDepth = 0;
    headless::SetTicks(1000000);
    ASSERT_NE(InitApplication(1), 0);
    Frames(700);  // the intro, to the menu
    Post(WM_MOUSEMOVE, 0, 320, 405);
    Post(WM_LBUTTONDOWN, 1, 320, 405);
    Frames(200);  // the lead-in and the first seconds

    g_counting = true;
    // A whole round: shots everywhere, reloads, the crosshair changed.
    for (int second = 0; second < 112; ++second) {
        for (int shot = 0; shot < 6; ++shot) {
            const int x = (second * 97 + shot * 61) % 640;
            const int y = (second * 53 + shot * 37) % 480;
            Post(WM_LBUTTONDOWN, 1, x, y);
            Frames(5);
        }
        for (int reload = 0; reload < 5; ++reload) Post(WM_RBUTTONDOWN, 2, 0, 0);
        if (second % 20 == 0) PostMessageA(platform::MainWindow(), WM_KEYDOWN, VK_F1, 0);
        Frames(33);
    }
    ASSERT_EQ(gameFlow.state, STATE_NAME_ENTRY);
    EXPECT_GT(roundStats.shotsFired, 100);
    // Name entry, the list, back to the menu and the help screen.
    for (const char c : std::string("zorva team"))
        PostMessageA(platform::MainWindow(), WM_CHAR, static_cast<unsigned char>(c), 0);
    Frames(20);
    PostMessageA(platform::MainWindow(), WM_KEYDOWN, VK_RETURN, 0);
    Frames(200);
    EXPECT_EQ(gameFlow.state, STATE_HIGHSCORE);
    Post(WM_LBUTTONDOWN, 1, 320, 300);
    Frames(100);
    EXPECT_EQ(gameFlow.state, STATE_MENU);
    Post(WM_MOUSEMOVE, 0, 320, 432);
    Post(WM_LBUTTONDOWN, 1, 320, 432);
    Frames(300);
    g_counting = false;
    EXPECT_EQ(gameFlow.state, STATE_HELP);

    EXPECT_EQ(g_allocations.load(), 0);
    if (g_allocations.load() != 0) PrintFirstCaller();
}

}  // namespace
