// The Windows host's controller path without Windows: XInput's states go
// through the controller mapping and reach the game's queue as the messages
// a mouse and keyboard would post.

#include "hosts/windows/xinput_state.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/win32/win32.h"
#include "platform/win32/window.h"

namespace {

using winhost::XInputPad;

LRESULT IgnoreMessages(HWND, UINT, WPARAM, LPARAM) { return 0; }

// GoogleTest builds a new fixture object for each test, so the mapping starts with nothing held
// and the crosshair in its first place. The window and its message queue are shared by the suite.
class XInputToGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = IgnoreMessages;
        wc.lpszClassName = "XInputToGameTest";
        RegisterClassA(&wc);
        CreateWindowExA(0, "XInputToGameTest", "", WS_POPUP, 0, 0, 640, 480);
    }
    void SetUp() override {
        ASSERT_NE(platform::MainWindow(), nullptr);
        // Drops messages left by the window's creation or an earlier test, which would be counted
        // as the first reading's.
        Drain();
    }
    // One reading 16 ms after the last, posted; the messages it made.
    std::vector<MSG> Read(const XInputPad& x, bool naming = false) {
        pad::Action actions[pad::kMaxActions];
        const int n = mapping_.Update(winhost::PadStateFromXInput(x), 16, naming, actions);
        pad::Post(actions, n);
        return Drain();
    }
    static std::vector<MSG> Drain() {
        std::vector<MSG> out;
        MSG msg;
        // GetMessageA waits when the queue is empty, so the peek has to come first to end the
        // loop. A WM_QUIT ends it too, because GetMessageA then returns 0.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && GetMessageA(&msg, nullptr, 0, 0))
            out.push_back(msg);
        return out;
    }
    pad::PadMapping mapping_;
};

struct ButtonCase {
    XInputPad pad;
    UINT message;
    WPARAM key;
};

TEST_F(XInputToGameTest, ButtonsAndTriggersBecomeTheGamesPressesAndKeys) {
    const ButtonCase cases[] = {
        {{winhost::kXInputA, 0, 0, 0, 0}, WM_LBUTTONDOWN, 0},
        {{0, 0, 200, 0, 0}, WM_LBUTTONDOWN, 0},  // the right trigger
        {{winhost::kXInputB, 0, 0, 0, 0}, WM_RBUTTONDOWN, 0},
        {{0, 200, 0, 0, 0}, WM_RBUTTONDOWN, 0},  // the left trigger
        {{winhost::kXInputX, 0, 0, 0, 0}, WM_KEYDOWN, VK_F1},
        {{winhost::kXInputY, 0, 0, 0, 0}, WM_KEYDOWN, VK_F11},
        {{winhost::kXInputLeftShoulder, 0, 0, 0, 0}, WM_KEYDOWN, VK_F2},
        {{winhost::kXInputRightShoulder, 0, 0, 0, 0}, WM_KEYDOWN, VK_F8},
        {{winhost::kXInputStart, 0, 0, 0, 0}, WM_KEYDOWN, VK_ESCAPE},
    };
    const XInputPad rest{0, 0, 0, 0, 0};
    for (const ButtonCase& c : cases) {
        const std::vector<MSG> got = Read(c.pad);
        ASSERT_FALSE(got.empty()) << c.pad.buttons;
        // The press is the last message, since a mouse button is preceded by a move to the
        // crosshair.
        EXPECT_EQ(got.back().message, c.message) << c.pad.buttons;
        if (c.message == WM_KEYDOWN) {
            EXPECT_EQ(got.back().wParam, c.key);
        } else {
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
            // The stick has not been touched, so the crosshair is still at the middle of the 640
            // by 480 window.
            EXPECT_EQ(LowWord(got[1].lParam), 320);
            EXPECT_EQ(HighWord(got[1].lParam), 240);
        }
        // The same reading again must post nothing: messages come from changes of a button, not
        // from its state.
        EXPECT_TRUE(Read(c.pad).empty()) << "held, nothing more";
        // Lets go before the next case. Without this the right trigger, which gives the same press
        // as A, could look like A still held.
        Read(rest);
    }
    // A trigger barely touched is no press.
    EXPECT_TRUE(Read({0, 60, 60, 0, 0}).empty());
}

TEST_F(XInputToGameTest, TheStickUpMovesTheCrosshairUpTheScreen) {
    // Stick up is positive while screen y grows downwards, so y has to fall. With the reading
    // below this makes 11 * 16 = 176 ms, in which the crosshair must climb more than 150 pixels,
    // from 240 to above 90.
    for (int i = 0; i < 10; ++i) Read({0, 0, 0, 0, 32767});
    std::vector<MSG> got = Read({0, 0, 0, 0, 32767});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(LowWord(got[0].lParam), 320);
    EXPECT_LT(HighWord(got[0].lParam), 240 - 150);
    // Full down, including the one value that has no opposite.
    for (int i = 0; i < 40; ++i) Read({0, 0, 0, 0, -32768});
    // After 41 readings (656 ms) downwards the crosshair must rest on the last row, 479 of 480,
    // and not run past it. The press follows the move, so its position is in the second message.
    got = Read({winhost::kXInputA, 0, 0, 0, -32768});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(HighWord(got[1].lParam), 479);
}

TEST_F(XInputToGameTest, BackHeldASecondEndsTheGame) {
    std::vector<MSG> all;
    // 70 readings of 16 ms are 1120 ms. A second is passed at the 63rd (1008 ms), and the readings
    // after it show that holding on does not send the key again.
    for (int i = 0; i < 70; ++i)
        for (const MSG& m : Read({winhost::kXInputBack, 0, 0, 0, 0})) all.push_back(m);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].message, WM_KEYDOWN);
    EXPECT_EQ(all[0].wParam, VK_F12);
}

TEST_F(XInputToGameTest, ANameIsPickedAsCharactersAndKeys) {
    const XInputPad rest{0, 0, 0, 0, 0};
    std::vector<MSG> all;
    // Four presses give 1 + 2 + 0 + 1 messages: the first Up, the second Up, A, which posts
    // nothing of its own, and Start.
    for (uint16_t b : {uint16_t{winhost::kXInputUp}, uint16_t{winhost::kXInputUp},
                       uint16_t{winhost::kXInputA}, uint16_t{winhost::kXInputStart}}) {
        for (const MSG& m : Read({b, 0, 0, 0, 0}, true)) all.push_back(m);
        // The release between presses makes the second Up a new press instead of a held one.
        // Anything this reading posts is not collected.
        Read(rest, true);
    }
    // 'A' shown, Backspace and 'B' in its place, kept, Enter.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].message, WM_CHAR);
    EXPECT_EQ(all[0].wParam, WPARAM{'A'});
    EXPECT_EQ(all[1].message, WM_KEYDOWN);
    EXPECT_EQ(all[1].wParam, WPARAM{VK_BACK});
    EXPECT_EQ(all[2].message, WM_CHAR);
    EXPECT_EQ(all[2].wParam, WPARAM{'B'});
    EXPECT_EQ(all[3].message, WM_KEYDOWN);
    EXPECT_EQ(all[3].wParam, WPARAM{VK_RETURN});
}

}  // namespace
