// The one entry every host posts its input through: where the frame sits in
// windows of many shapes, how window positions land on the screen, and which
// messages the game then finds in its queue.

#include "platform/host.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/win32.h"
#include "platform/win32/window.h"

namespace {

struct FitCase {
    int windowW, windowH;
    host::FrameRect expected;
};

// Below twice the screen the frame fills one direction; from twice the
// screen in both directions it keeps whole-number pixels.
const FitCase kFits[] = {
    {640, 480, {0, 0, 640, 480}},       {800, 600, {0, 0, 800, 600}},
    {1024, 768, {0, 0, 1024, 768}},     {1920, 1080, {320, 60, 1280, 960}},
    {1280, 960, {0, 0, 1280, 960}},     {1279, 960, {0, 0, 1279, 959}},
    {2560, 1440, {320, 0, 1920, 1440}}, {3840, 2160, {640, 120, 2560, 1920}},
    {1000, 480, {180, 0, 640, 480}},    {640, 1000, {0, 260, 640, 480}},
    {320, 200, {27, 0, 266, 200}},      {0, 0, {0, 0, 640, 480}},
};

TEST(FitFrame, KeepsTheAspectAndWholePixelsFromTwiceTheScreen) {
    for (const FitCase& c : kFits) {
        const host::FrameRect f = host::FitFrame(c.windowW, c.windowH);
        EXPECT_EQ(f.x, c.expected.x) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(f.y, c.expected.y) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(f.w, c.expected.w) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(f.h, c.expected.h) << c.windowW << "x" << c.windowH;
    }
}

struct AreaCase {
    int x, y, w, h;
    host::FrameRect expected;
};

// A touch screen's picture: as large as the area holds, even above twice
// the screen, centred in the area wherever the area sits.
TEST(FitFrameLargest, FillsTheAreaAtAnyScale) {
    const AreaCase cases[] = {
        {0, 0, 1920, 1080, {240, 0, 1440, 1080}},    // no whole-number rule
        {0, 156, 1170, 2220, {0, 827, 1170, 877}},   // a phone upright, bars above and below
        {156, 0, 2220, 1170, {486, 0, 1560, 1170}},  // the same phone on its side
        {0, 0, 640, 480, {0, 0, 640, 480}},          // exactly the screen
        {10, 20, 0, 300, {10, 20, 640, 480}},        // an empty area
    };
    for (const AreaCase& c : cases) {
        const host::FrameRect f = host::FitFrameLargest(c.x, c.y, c.w, c.h);
        EXPECT_EQ(f.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(f.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(f.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_EQ(f.h, c.expected.h) << c.w << "x" << c.h;
    }
}

struct PointCase {
    int wx, wy, sx, sy;
};

TEST(WindowToScreen, MapsThroughTheBarsAndClampsOntoTheScreen) {
    const host::FrameRect f = host::FitFrame(1920, 1080);  // at 320,60, twice
    const PointCase cases[] = {
        {320, 60, 0, 0},        {321, 61, 0, 0},    {322, 62, 1, 1},        {1599, 1019, 639, 479},
        {1600, 1020, 639, 479}, {0, 0, 0, 0},       {1919, 1079, 639, 479}, {960, 540, 320, 240},
        {100, 540, 0, 240},     {-500, -500, 0, 0}, {5000, 300, 639, 120},
    };
    for (const PointCase& c : cases) {
        const host::ScreenPoint p = host::WindowToScreen(f, c.wx, c.wy);
        EXPECT_EQ(p.x, c.sx) << c.wx << "," << c.wy;
        EXPECT_EQ(p.y, c.sy) << c.wx << "," << c.wy;
    }
}

// A window whose procedure never runs here; the test reads the queue.
LRESULT IgnoreMessages(HWND, UINT, WPARAM, LPARAM) { return 0; }

class HostEventsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = IgnoreMessages;
        wc.lpszClassName = "HostEventsTest";
        RegisterClassA(&wc);
        CreateWindowExA(0, "HostEventsTest", "", WS_POPUP, 0, 0, 640, 480);
    }
    void SetUp() override {
        ASSERT_NE(platform::MainWindow(), nullptr);
        Drain();
        host::SetWindowArea(640, 480);
    }
    void TearDown() override { host::PostActivation(true), Drain(); }

    static std::vector<MSG> Drain() {
        std::vector<MSG> out;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && GetMessageA(&msg, nullptr, 0, 0))
            out.push_back(msg);
        return out;
    }
};

TEST_F(HostEventsTest, MovesWithNothingBetweenMergeIntoTheLast) {
    host::PostMouseMove(10, 10);
    host::PostMouseMove(20, 30);
    host::PostMouseMove(700, -4);
    host::PostKey(VK_F1);
    host::PostMouseMove(5, 6);
    const std::vector<MSG> got = Drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(LowWord(got[0].lParam), 639);
    EXPECT_EQ(HighWord(got[0].lParam), 0);
    EXPECT_EQ(got[1].message, WM_KEYDOWN);
    EXPECT_EQ(got[1].wParam, VK_F1);
    EXPECT_EQ(got[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(LowWord(got[2].lParam), 5);
}

TEST_F(HostEventsTest, AButtonBringsItsPositionFirstMappedThroughTheLetterbox) {
    host::SetWindowArea(1920, 1080);
    host::PostMouseButton(host::MouseButton::Right, 960, 540);
    host::PostMouseButton(host::MouseButton::Left, 10, 1070);
    const std::vector<MSG> got = Drain();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[1].message, WM_RBUTTONDOWN);
    EXPECT_EQ(LowWord(got[1].lParam), 320);
    EXPECT_EQ(HighWord(got[1].lParam), 240);
    EXPECT_EQ(got[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[3].message, WM_LBUTTONDOWN);
    EXPECT_EQ(LowWord(got[3].lParam), 0);
    EXPECT_EQ(HighWord(got[3].lParam), 479);
}

TEST_F(HostEventsTest, APlacedFrameIsWherePressesAreRead) {
    // A phone upright in device pixels: the picture below a band of buttons.
    host::PlaceFrame(host::FitFrameLargest(0, 156, 1170, 2220));
    host::PostMouseButton(host::MouseButton::Left, 585, 827 + 438);
    host::PostMouseButton(host::MouseButton::Left, 1169, 827);
    const std::vector<MSG> got = Drain();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(LowWord(got[1].lParam), 320);
    EXPECT_EQ(HighWord(got[1].lParam), 239);
    EXPECT_EQ(LowWord(got[3].lParam), 639);
    EXPECT_EQ(HighWord(got[3].lParam), 0);
}

TEST_F(HostEventsTest, ControlCharactersComeOnlyFromTheirKeys) {
    for (uint8_t byte : {uint8_t{'A'}, uint8_t{8}, uint8_t{13}, uint8_t{27}, uint8_t{0xE4}})
        host::PostChar(byte);
    host::PostKey(VK_RETURN);
    MSG msg;
    std::vector<MSG> got;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        got.push_back(msg);
    }
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, WM_CHAR);
    EXPECT_EQ(got[0].wParam, WPARAM{'A'});
    EXPECT_EQ(got[1].wParam, WPARAM{0xE4});
    EXPECT_EQ(got[2].message, WM_KEYDOWN);
    EXPECT_EQ(got[3].message, WM_CHAR);
    EXPECT_EQ(got[3].wParam, VK_RETURN);
}

TEST_F(HostEventsTest, OnlyChangesOfActivationReachTheGame) {
    host::PostActivation(true);  // shown windows are active already
    host::PostActivation(false);
    host::PostActivation(false);
    host::PostActivation(true);
    const std::vector<MSG> got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(got[0].wParam, 0u);
    EXPECT_EQ(got[1].wParam, 1u);
}

}  // namespace
