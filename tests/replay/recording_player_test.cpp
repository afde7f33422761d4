// The replay runner every host plays with: each step gives the game exactly
// the next thing the recording holds, the recorded messages as the game
// took them from its queue and each frame with its recorded clock; on the
// game's taps it answers the clock and keeps the host's own input away.

#include "replay/recording_player.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/game_taps.h"
#include "platform/host.h"
#include "platform/win32/win32.h"
#include "platform/win32/window.h"

namespace {

// A window whose procedure never runs here; the test reads the queue.
LRESULT IgnoreMessages(HWND, UINT, WPARAM, LPARAM) { return 0; }

void OpenWindow() {
    if (platform::MainWindow()) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = IgnoreMessages;
    wc.lpszClassName = "RecordingPlayerTest";
    RegisterClassA(&wc);
    CreateWindowExA(0, "RecordingPlayerTest", "", WS_POPUP, 0, 0, 640, 480);
}

std::vector<replay::Command> Parse(const std::string& text) {
    std::vector<replay::Command> commands;
    int line = 0;
    std::string reason;
    EXPECT_TRUE(replay::ParseScript(text, &commands, &line, &reason))
        << "line " << line << ": " << reason;
    return commands;
}

// Takes the one message a step posted.
MSG TakeMessage() {
    MSG msg{};
    // Never GetMessage on an empty queue: it would wait for good.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        ADD_FAILURE() << "no message";
        return msg;
    }
    GetMessageA(&msg, nullptr, 0, 0);
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_NOREMOVE)) << "more than one message";
    return msg;
}

TEST(RecordingPlayer, GivesMessagesAndFramesInTheRecordedOrder) {
    OpenWindow();
    ASSERT_NE(platform::MainWindow(), nullptr);
    const std::vector<replay::Command> commands = Parse(
        "recording 1\n"
        "build zorva test\n"
        "file - ZORVA Highscore\n"
        "sound 1\n"
        "frame 4294967290\n"
        "move 12 34\n"
        "press 12 34\n"
        "lose-surfaces\n"
        "frame 10\n"
        "rpress 5 6\n"
        "key 123\n"
        "char 65\n"
        "activate 0\n"
        "quit\n"
        "wrote 01000000 ZORVA Optionen\n"
        "end\n");
    replay::RecordingPlayer player(commands, 0);

    struct Expected {
        replay::ReplayStep::Kind kind;
        uint32_t tick;  // for a frame
        UINT message;   // for input
        WPARAM wParam;
        LPARAM lParam;
    };
    using K = replay::ReplayStep::Kind;
    const Expected expected[] = {
        {K::Frame, 4294967290u, 0, 0, 0},
        {K::InputPosted, 0, WM_MOUSEMOVE, 0, MakeMouseLParam(12, 34)},
        {K::InputPosted, 0, WM_LBUTTONDOWN, 0, MakeMouseLParam(12, 34)},
        // The display loss is acted out without a message; the clock wraps.
        {K::Frame, 10u, 0, 0, 0},
        {K::InputPosted, 0, WM_RBUTTONDOWN, 0, MakeMouseLParam(5, 6)},
        {K::InputPosted, 0, WM_KEYDOWN, 123, 0},
        {K::InputPosted, 0, WM_CHAR, 65, 0},
        {K::InputPosted, 0, WM_ACTIVATEAPP, 0, 0},
        {K::InputPosted, 0, WM_CLOSE, 0, 0},
        {K::End, 0, 0, 0, 0},
        {K::End, 0, 0, 0, 0},  // and stays at the end
    };
    int index = 0;
    for (const Expected& want : expected) {
        SCOPED_TRACE("step " + std::to_string(index++));
        const replay::ReplayStep step = player.Next();
        ASSERT_EQ(step.kind, want.kind);
        if (want.kind == K::Frame) {
            EXPECT_EQ(step.tick, want.tick);
        }
        if (want.kind != K::InputPosted) {
            EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_NOREMOVE));
            continue;
        }
        const MSG msg = TakeMessage();
        EXPECT_EQ(msg.message, want.message);
        EXPECT_EQ(msg.wParam, want.wParam);
        EXPECT_EQ(msg.lParam, want.lParam);
    }
}

void DrainQueue() {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) GetMessageA(&msg, nullptr, 0, 0);
}

struct Paced {
    std::vector<uint32_t> gaps;
};

void Note(uint32_t gapMs, void* user) { static_cast<Paced*>(user)->gaps.push_back(gapMs); }

// On the taps: the frame's clock is the recorded one whatever the host's
// reads, the gap handed to the host wraps as the clock does (a clock that
// went back is a long gap, never a negative one), and the host's own input
// never reaches the game.
TEST(RecordingPlayer, OnTheTapsGivesTheRecordedClockAndKeepsHostInputAway) {
    OpenWindow();
    DrainQueue();
    const std::vector<replay::Command> commands = Parse(
        "recording 2\n"
        "frame 1000\n"
        "move 7 8\n"
        "frame 990\n"
        "end\n");
    Paced paced;
    replay::RecordingPlayer player(commands, 1000, Note, &paced);
    player.Begin();
    // While it has steps to give, an inactive game's wait is never left to
    // the host: WaitMessage takes the next step (here the first frame).
    WaitMessage();
    EXPECT_EQ(paced.gaps.size(), 1u);
    host::PostKey(65);  // the host's own
    host::PostMouseMove(100, 100);
    EXPECT_EQ(platform::TapFrameClock(123456), 1000u);
    // The game's loop finds its queue empty: the move comes, no host input
    // with it; once it is taken, the frame 10 ms back.
    const MSG move = TakeMessage();
    EXPECT_EQ(move.message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(move.lParam, MakeMouseLParam(7, 8));
    EXPECT_EQ(platform::TapFrameClock(0), 990u);
    ASSERT_EQ(paced.gaps.size(), 2u);
    EXPECT_EQ(paced.gaps[0], 0u);
    EXPECT_EQ(paced.gaps[1], 4294967286u);
    // The end: the game is closed, once.
    EXPECT_EQ(TakeMessage().message, static_cast<UINT>(WM_CLOSE));
    EXPECT_TRUE(player.Done());
    EXPECT_FALSE(player.Stopped());
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_NOREMOVE));
    // With nothing more to give, the queue may wait on the host again.
    EXPECT_FALSE(platform::TapQueueEmpty());
    player.Finish();
    EXPECT_EQ(platform::CurrentGameTaps(), nullptr);
}

// Escape from the host stops the replay and closes the game; so does the
// host's close request, which passes as it is.
TEST(RecordingPlayer, EscapeOrCloseFromTheHostStopsTheReplay) {
    OpenWindow();
    const std::vector<replay::Command> commands = Parse("recording 2\nframe 5\nkey 65\nframe 6\n");
    struct Case {
        const char* name;
        void (*post)();
    };
    const Case cases[] = {
        {"escape", [] { host::PostKey(VK_ESCAPE); }},
        {"close", [] { host::PostClose(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrainQueue();
        replay::RecordingPlayer player(commands, 0);
        player.Begin();
        c.post();
        EXPECT_TRUE(player.Stopped());
        // Nothing more is acted out once the close is taken.
        EXPECT_EQ(TakeMessage().message, static_cast<UINT>(WM_CLOSE));
        c.post();  // a second request is not a second close
        EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_NOREMOVE));
        player.Finish();
    }
}

}  // namespace
