// The input half of platform/host.h: host events become the messages the
// game takes from its queue.

#include "platform/host.h"

#include "platform/win32/win32.h"
#include "platform/win32/window.h"

namespace host {
namespace {

// The one frame that window positions are read against. It starts at scale one, so until a host
// calls SetWindowArea or PlaceFrame a window position maps to the same screen position.
FrameRect g_frame{0, 0, host::kScreenWidth, host::kScreenHeight};
bool g_activeToldGame = true;

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// With no main window the message is dropped, not kept for later.
void Post(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HWND window = platform::MainWindow())
        platform::PostHostMessage(window, message, wParam, lParam);
}

LPARAM ScreenLParam(int windowX, int windowY) {
    const ScreenPoint p = WindowToScreen(g_frame, windowX, windowY);
    return MakeMouseLParam(p.x, p.y);
}

}  // namespace

FrameRect FitFrame(int windowWidth, int windowHeight) {
    constexpr int W = host::kScreenWidth;
    constexpr int H = host::kScreenHeight;
    // An area without size gets the unscaled frame, so w and h stay positive for the divisions in
    // WindowToScreen.
    if (windowWidth <= 0 || windowHeight <= 0) return FrameRect{0, 0, W, H};
    if (windowWidth >= 2 * W && windowHeight >= 2 * H) {
        // The smaller of the two whole quotients fits both ways: 1920 x 1080 gives 3 and 2, so
        // scale 2, a 1280 x 960 frame at (320, 60).
        const int scale = windowWidth / W < windowHeight / H ? windowWidth / W : windowHeight / H;
        return FrameRect{(windowWidth - W * scale) / 2, (windowHeight - H * scale) / 2, W * scale,
                         H * scale};
    }
    return FitFrameLargest(0, 0, windowWidth, windowHeight);
}

FrameRect FitFrameLargest(int areaX, int areaY, int areaWidth, int areaHeight) {
    constexpr int W = host::kScreenWidth;
    constexpr int H = host::kScreenHeight;
    if (areaWidth <= 0 || areaHeight <= 0) return FrameRect{areaX, areaY, W, H};
    int w, h;
    // Compares the two aspect ratios by cross-multiplying, in 64 bits so that large sizes do not
    // overflow. An area of 1000 x 600 gives 480000 against 384000, so the height decides: h is
    // 600, w is 800, and the bars are 100 wide.
    if (static_cast<int64_t>(areaWidth) * H <= static_cast<int64_t>(areaHeight) * W) {
        w = areaWidth;  // narrower than 4:3: bars above and below
        h = static_cast<int>(static_cast<int64_t>(areaWidth) * H / W);
    } else {
        h = areaHeight;  // wider than 4:3: bars left and right
        w = static_cast<int>(static_cast<int64_t>(areaHeight) * W / H);
    }
    // The division can round down to nothing: an area one pixel wide gives h = 480 / 640 = 0.
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    return FrameRect{areaX + (areaWidth - w) / 2, areaY + (areaHeight - h) / 2, w, h};
}

void SetWindowArea(int width, int height) { g_frame = FitFrame(width, height); }

void PlaceFrame(const FrameRect& frame) {
    g_frame = frame;
    if (g_frame.w < 1) g_frame.w = 1;
    if (g_frame.h < 1) g_frame.h = 1;
}

FrameRect CurrentFrameRect() { return g_frame; }

ScreenPoint WindowToScreen(const FrameRect& frame, int windowX, int windowY) {
    // Multiplies before dividing, so the fraction is lost only at the end. With the frame 1280 x
    // 960 at (320, 60), window position (960, 540) becomes (320, 240). A position over a bar falls
    // outside the range and is clamped to the nearest edge.
    const int64_t x =
        static_cast<int64_t>(windowX - frame.x) * host::kScreenWidth / (frame.w > 0 ? frame.w : 1);
    const int64_t y =
        static_cast<int64_t>(windowY - frame.y) * host::kScreenHeight / (frame.h > 0 ? frame.h : 1);
    return ScreenPoint{static_cast<int>(Clamp(x, 0, host::kScreenWidth - 1)),
                       static_cast<int>(Clamp(y, 0, host::kScreenHeight - 1))};
}

void PostMouseMove(int windowX, int windowY) {
    const LPARAM at = ScreenLParam(windowX, windowY);
    // When a waiting move took the new position, a second message is not needed.
    if (platform::ReplaceLastMouseMove(at)) return;
    Post(WM_MOUSEMOVE, 0, at);
}

void PostMouseButton(MouseButton button, int windowX, int windowY) {
    const LPARAM at = ScreenLParam(windowX, windowY);
    // Posted without trying ReplaceLastMouseMove, so the press has a move of its own directly
    // before it.
    Post(WM_MOUSEMOVE, 0, at);
    Post(button == MouseButton::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 0, at);
}

void PostScreenMove(int x, int y) {
    const LPARAM at = MakeMouseLParam(static_cast<int>(Clamp(x, 0, host::kScreenWidth - 1)),
                                      static_cast<int>(Clamp(y, 0, host::kScreenHeight - 1)));
    if (platform::ReplaceLastMouseMove(at)) return;
    Post(WM_MOUSEMOVE, 0, at);
}

void PostScreenButton(MouseButton button, int x, int y) {
    const LPARAM at = MakeMouseLParam(static_cast<int>(Clamp(x, 0, host::kScreenWidth - 1)),
                                      static_cast<int>(Clamp(y, 0, host::kScreenHeight - 1)));
    Post(WM_MOUSEMOVE, 0, at);
    Post(button == MouseButton::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 0, at);
}

void PostKey(uint32_t virtualKey) {
    if (virtualKey != 0) Post(WM_KEYDOWN, virtualKey, 0);
}

void PostChar(uint8_t byte) {
    if (byte == VK_BACK || byte == VK_RETURN || byte == VK_ESCAPE) return;
    Post(WM_CHAR, byte, 0);
}

void PostActivation(bool active) {
    if (active == g_activeToldGame) return;
    g_activeToldGame = active;
    Post(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void PostClose() { Post(WM_CLOSE, 0, 0); }

}  // namespace host
