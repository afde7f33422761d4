// Presenting on Windows: the 8-bit frame as a device-independent bitmap
// with the current palette, stretched with nearest sampling into the frame
// the shared letterbox rule fits to the window, black bars around it.
// Frames are paced by the compositor (DwmFlush waits for its next pass, so
// nothing tears), or by the clock where no compositor waits.

#include "hosts/windows/win_host.h"

#include <dwmapi.h>
#include <mmsystem.h>

#include <cstring>

#include "platform/host.h"

namespace {

constexpr int W = host::kScreenWidth;
constexpr int H = host::kScreenHeight;
// A compositor that waits gives a quick return now and then (a late frame);
// one that returns at once every time does not pace at all.
constexpr int kQuickFlushLimit = 30;

struct FrameInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

uint8_t g_pixels[W * H];
FrameInfo g_info;
bool g_haveFrame = false;

bool g_compositorPaces = true;
int g_quickFlushes = 0;
LONGLONG g_nextFrame = 0;

LONGLONG Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

LONGLONG Frequency() {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
}

void FillBlack(HDC dc, int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// True when the compositor ran the flush and the wait was a real one.
bool FlushWaited() {
    BOOL composed = FALSE;
    if (FAILED(DwmIsCompositionEnabled(&composed)) || !composed) return false;
    const LONGLONG before = Now();
    if (FAILED(DwmFlush())) return false;
    return (Now() - before) * 1000 >= Frequency() / 2;  // half a millisecond
}

// Sleeps until one refresh period after the last paced frame; a loop that
// fell behind starts counting again from now instead of rushing.
void SleepToNextPeriod() {
    winhost::UseFineTimer();
    const LONGLONG frequency = Frequency();
    const LONGLONG period = frequency / winhost::RefreshRate();
    const LONGLONG now = Now();
    if (g_nextFrame == 0 || now - g_nextFrame > period) g_nextFrame = now;
    g_nextFrame += period;
    const LONGLONG waitMs = (g_nextFrame - now) * 1000 / frequency;
    if (waitMs > 0) Sleep(static_cast<DWORD>(waitMs));
}

}  // namespace

namespace winhost {

void PaintFrame(HDC dc) {
    const HWND window = Window();
    RECT client;
    if (!window || !GetClientRect(window, &client)) return;
    const host::FrameRect f = host::FitFrame(client.right, client.bottom);
    FillBlack(dc, 0, 0, client.right, f.y);
    FillBlack(dc, 0, f.y + f.h, client.right, client.bottom);
    FillBlack(dc, 0, f.y, f.x, f.y + f.h);
    FillBlack(dc, f.x + f.w, f.y, client.right, f.y + f.h);
    if (!g_haveFrame) {
        FillBlack(dc, f.x, f.y, f.x + f.w, f.y + f.h);
        return;
    }
    SetStretchBltMode(dc, COLORONCOLOR);  // nearest: every game pixel stays sharp
    StretchDIBits(dc, f.x, f.y, f.w, f.h, 0, 0, W, H, g_pixels,
                  reinterpret_cast<const BITMAPINFO*>(&g_info), DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace winhost

namespace host {

void Present(const uint8_t* pixels, int pitch, const Rgb palette[256]) {
    const HWND window = winhost::Window();
    if (!window || !pixels || !palette || pitch < W) return;
    // A copy of its own: the window is painted again from it when uncovered.
    for (int y = 0; y < H; ++y) std::memcpy(g_pixels + y * W, pixels + y * pitch, W);
    g_info.header.biSize = sizeof(BITMAPINFOHEADER);
    g_info.header.biWidth = W;
    g_info.header.biHeight = -H;  // rows top to bottom, as the game keeps them
    g_info.header.biPlanes = 1;
    g_info.header.biBitCount = 8;
    g_info.header.biCompression = BI_RGB;
    g_info.header.biClrUsed = 256;
    for (int i = 0; i < 256; ++i)
        g_info.colors[i] = RGBQUAD{palette[i].b, palette[i].g, palette[i].r, 0};
    g_haveFrame = true;
    if (IsIconic(window)) return;
    if (HDC dc = GetDC(window)) {
        winhost::PaintFrame(dc);
        ReleaseDC(window, dc);
    }
}

void PaceFrame() {
    if (!winhost::Window()) return;
    if (g_compositorPaces) {
        if (FlushWaited()) {
            g_quickFlushes = 0;
            return;
        }
        if (++g_quickFlushes < kQuickFlushLimit) return;
        g_compositorPaces = false;
    }
    SleepToNextPeriod();
}

}  // namespace host
