#include "hosts/pad_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win32.h"

namespace {

using pad::Action;
using pad::ActionType;
using pad::PadState;

PadState Idle() { return PadState{true, 0, 0, 0, 0, 0}; }

struct Reader {
    pad::PadMapping mapping;
    std::vector<Action> Feed(const PadState& s, uint32_t ms, bool naming = false) {
        Action out[pad::kMaxActions];
        const int n = mapping.Update(s, ms, naming, out);
        return std::vector<Action>(out, out + n);
    }
    // Feeds the same reading for `ms` in 16 ms steps; all actions together.
    std::vector<Action> Hold(const PadState& s, uint32_t ms, bool naming = false) {
        std::vector<Action> all;
        for (uint32_t t = 0; t < ms; t += 16) {
            for (const Action& a : Feed(s, 16, naming)) all.push_back(a);
        }
        return all;
    }
};

TEST(PadMapping, ARestingStickInsideTheDeadZoneNeverMoves) {
    Reader r;
    PadState s = Idle();
    s.leftX = pad::kStickDeadZone;
    s.leftY = -pad::kStickDeadZone;
    EXPECT_TRUE(r.Hold(s, 5000).empty());
    EXPECT_EQ(r.mapping.CrosshairX(), 320);
}

TEST(PadMapping, FullTiltCrossesTheScreenInAboutHalfASecond) {
    Reader r;
    PadState s = Idle();
    s.leftX = -32768;
    r.Hold(s, 1000);
    ASSERT_EQ(r.mapping.CrosshairX(), 0);
    s.leftX = 32767;
    uint32_t ms = 0;
    while (r.mapping.CrosshairX() < 639 && ms < 2000) {
        const std::vector<Action> got = r.Feed(s, 16);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].type, ActionType::Move);
        ms += 16;
    }
    EXPECT_GE(ms, 450u);
    EXPECT_LE(ms, 550u);
}

TEST(PadFeed, ALongGapMovesTheCrosshairOnlyAsFarAsTheLongestGap) {
    // Full tilt moves 1.28 pixels a millisecond from the centre (320).
    const struct {
        uint32_t gapMs;
        int x;
    } kCases[] = {{50, 320 + 64}, {pad::kLongestGapMs, 320 + 128}, {1000, 320 + 128}};
    for (const auto& c : kCases) {
        pad::PadMapping mapping;
        PadState s = Idle();
        s.leftX = 32767;
        pad::Feed(mapping, s, c.gapMs, false);
        EXPECT_EQ(mapping.CrosshairX(), c.x) << c.gapMs << " ms";
    }
}

TEST(PadMapping, SmallDeflectionsAimFinely) {
    Reader r;
    PadState s = Idle();
    s.leftY = 12000;  // a little past the dead zone, downwards
    r.Hold(s, 320);
    const int moved = r.mapping.CrosshairY() - 240;
    EXPECT_GT(moved, 0);
    // A sixth of the way past the dead zone: about 35 pixels a second, where
    // a straight response would move 68 pixels in this time.
    EXPECT_LT(moved, 16);
}

TEST(PadMapping, TheDPadStepsOnePixelThenMovesWhenHeld) {
    Reader r;
    PadState s = Idle();
    s.buttons = pad::kRight;
    std::vector<Action> got = r.Feed(s, 16);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, 321);
    r.Hold(s, 272);  // still within the repeat delay
    EXPECT_EQ(r.mapping.CrosshairX(), 321);
    r.Hold(s, 1000);  // then 60 pixels a second
    EXPECT_NEAR(r.mapping.CrosshairX(), 321 + 60, 3);
    r.Feed(Idle(), 16);
    s.buttons = pad::kUp;
    got = r.Feed(s, 16);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].y, 239);
}

struct ButtonCase {
    uint32_t buttons;
    uint16_t leftTrigger, rightTrigger;
    ActionType type;
    host::MouseButton button;
    uint32_t key;
};

TEST(PadMapping, EachButtonGivesItsPressOrKeyOnceWhenPressed) {
    const ButtonCase cases[] = {
        {pad::kA, 0, 0, ActionType::Press, host::MouseButton::Left, 0},
        {0, 0, 20000, ActionType::Press, host::MouseButton::Left, 0},
        {pad::kB, 0, 0, ActionType::Press, host::MouseButton::Right, 0},
        {0, 20000, 0, ActionType::Press, host::MouseButton::Right, 0},
        {pad::kX, 0, 0, ActionType::Key, host::MouseButton::Left, VK_F1},
        {pad::kY, 0, 0, ActionType::Key, host::MouseButton::Left, VK_F11},
        {pad::kLeftShoulder, 0, 0, ActionType::Key, host::MouseButton::Left, VK_F2},
        {pad::kRightShoulder, 0, 0, ActionType::Key, host::MouseButton::Left, VK_F8},
        {pad::kStart, 0, 0, ActionType::Key, host::MouseButton::Left, VK_ESCAPE},
    };
    for (const ButtonCase& c : cases) {
        Reader r;
        PadState s = Idle();
        s.buttons = c.buttons;
        s.leftTrigger = c.leftTrigger;
        s.rightTrigger = c.rightTrigger;
        const std::vector<Action> got = r.Feed(s, 16);
        ASSERT_EQ(got.size(), 1u) << c.buttons << " " << c.leftTrigger << " " << c.rightTrigger;
        EXPECT_EQ(got[0].type, c.type);
        if (c.type == ActionType::Press) {
            EXPECT_EQ(got[0].button, c.button);
            EXPECT_EQ(got[0].x, 320);
            EXPECT_EQ(got[0].y, 240);
        } else {
            EXPECT_EQ(got[0].key, c.key);
        }
        EXPECT_TRUE(r.Hold(s, 500).empty()) << "held, it does not repeat";
    }
}

TEST(PadMapping, ATriggerPressesOnlyPastHalfWay) {
    Reader r;
    PadState s = Idle();
    s.rightTrigger = pad::kTriggerPressed - 1;
    EXPECT_TRUE(r.Feed(s, 16).empty());
    s.rightTrigger = pad::kTriggerPressed;
    EXPECT_EQ(r.Feed(s, 16).size(), 1u);
}

TEST(PadMapping, BackEndsTheGameOnlyWhenHeldASecond) {
    Reader r;
    PadState back = Idle();
    back.buttons = pad::kBack;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(r.Hold(back, 800).empty());
        r.Feed(Idle(), 16);
    }
    // Held across a controller let go and plugged in again: starts anew.
    r.Hold(back, 800);
    r.Feed(PadState{}, 16);
    EXPECT_TRUE(r.Hold(back, 800).empty());
    const std::vector<Action> got = r.Hold(back, 2000);
    ASSERT_EQ(got.size(), 1u) << "once, however long it is held";
    EXPECT_EQ(got[0].key, VK_F12);
}

// The name as the game keeps it from the actions: characters added,
// Backspace taking the last one, Enter ending the entry.
struct Name {
    std::string text;
    bool ended = false;
    void Apply(const std::vector<Action>& actions) {
        for (const Action& a : actions) {
            ASSERT_NE(a.type, ActionType::Press) << "no shots while a name is entered";
            ASSERT_NE(a.type, ActionType::Move);
            if (a.type == ActionType::Char) text += static_cast<char>(a.byte);
            if (a.type == ActionType::Key && a.key == VK_BACK && !text.empty()) text.pop_back();
            if (a.type == ActionType::Key && a.key == VK_RETURN) ended = true;
        }
    }
};

TEST(PadMapping, AControllerAloneEntersANameOfLettersAndDigits) {
    Reader r;
    Name name;
    const auto tap = [&](uint32_t buttons) {
        PadState s = Idle();
        s.buttons = buttons;
        name.Apply(r.Feed(s, 16, true));
        name.Apply(r.Feed(Idle(), 16, true));
    };
    tap(pad::kUp);  // shows A
    EXPECT_EQ(name.text, "A");
    tap(pad::kUp);  // B in its place
    tap(pad::kUp);  // C
    EXPECT_EQ(name.text, "C");
    tap(pad::kA);     // kept
    tap(pad::kDown);  // the next letter starts at C
    tap(pad::kDown);  // B
    tap(pad::kDown);  // A
    tap(pad::kDown);  // wraps to the space
    tap(pad::kDown);  // 9
    EXPECT_EQ(name.text, "C9");
    tap(pad::kRight);  // kept
    tap(pad::kA);      // the same character again
    tap(pad::kA);
    EXPECT_EQ(name.text, "C99");
    tap(pad::kB);  // Backspace
    EXPECT_EQ(name.text, "C9");
    // The stick picks too, repeating while held.
    PadState up = Idle();
    up.leftY = -30000;
    name.Apply(r.Hold(up, 16, true));  // 9 shows
    name.Apply(r.Hold(up, 500, true));
    name.Apply(r.Feed(Idle(), 16, true));
    EXPECT_EQ(name.text.substr(0, 2), "C9");
    EXPECT_EQ(name.text.size(), 3u);
    EXPECT_NE(name.text[2], '9') << "held up, the stick stepped on";
    EXPECT_FALSE(name.ended);
    tap(pad::kStart);
    EXPECT_TRUE(name.ended);
}

// The round's last aim still held when the entry opens: nothing is picked
// until the stick is back in the middle (or the D-pad pressed anew), and
// the first pick after that shows A, so the name is not one letter off.
TEST(PadMapping, AStickOrDPadHeldIntoTheNameEntryPicksNothingUntilCentred) {
    struct Case {
        const char* what;
        int16_t leftY;
        uint32_t buttons;
        bool roundFirst;  // read during the round before the entry opened
    };
    const Case cases[] = {
        {"stick full up", -32768, 0, true},
        {"stick full down", 32767, 0, true},
        {"stick just past the pick", static_cast<int16_t>(-pad::kStickPick - 1), 0, true},
        {"D-pad up", 0, pad::kUp, true},
        {"D-pad down", 0, pad::kDown, true},
        {"stick up, controller first read in the entry", -32768, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reader r;
        Name name;
        PadState held = Idle();
        held.leftY = c.leftY;
        held.buttons = c.buttons;
        if (c.roundFirst) r.Hold(held, 160, false);
        name.Apply(r.Hold(held, 1000, true));
        EXPECT_EQ(name.text, "") << "held through the opening of the entry";
        if (c.leftY != 0) {
            // Turned the other way without passing the middle: still nothing.
            PadState other = Idle();
            other.leftY = static_cast<int16_t>(c.leftY < 0 ? 32767 : -32768);
            name.Apply(r.Hold(other, 400, true));
            EXPECT_EQ(name.text, "");
        }
        name.Apply(r.Feed(Idle(), 16, true));
        EXPECT_EQ(name.text, "") << "coming back to the middle picks nothing";
        PadState up = Idle();
        up.leftY = -30000;
        name.Apply(r.Feed(up, 16, true));
        name.Apply(r.Feed(Idle(), 16, true));
        EXPECT_EQ(name.text, "A") << "centred, the stick picks from the first letter";
        PadState pressed = Idle();
        pressed.buttons = pad::kUp;
        name.Apply(r.Feed(pressed, 16, true));
        name.Apply(r.Feed(Idle(), 16, true));
        EXPECT_EQ(name.text, "B");
    }
}

}  // namespace
