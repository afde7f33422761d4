#pragma once
// A game controller as the game's input: the state a host reads from its
// controller API (SDL's game controllers, XInput, the page's Gamepad API)
// becomes the same moves, presses, keys and characters a mouse and keyboard
// give. Plain code with no host in it, so every host maps alike and the
// mapping is tested on its own.
//
//   left stick     moves the crosshair: a dead zone, then speed growing with
//                  the square of the tilt; full tilt crosses the screen's
//                  width in half a second
//   D-pad          one pixel a press; held, 60 pixels a second
//   A, right trig. shoot (left press where the crosshair is)
//   B, left trig.  reload one shell (right press)
//   X              F1 (crosshair)       Y          F11 (cock the gun)
//   left shoulder  F2 (sound)           right sh.  F8 (intro)
//   Start          Escape               Back held one second: F12 (end)
//
// While the game waits for a name the controller picks letters: up and
// down (D-pad or stick) type the next or previous of A-Z, 0-9 and the
// space in place of the letter being picked (Backspace, then the letter,
// so the game shows it), A or right keeps it and starts the next, B or
// left is Backspace, Start is Enter. A stick still tilted when the entry
// opens (the round's last aim) picks nothing until it has come back to the
// middle, and a D-pad held then picks only when pressed again, so the
// entry opens empty.

#include <cstdint>

#include "platform/host.h"

namespace pad {

enum Button : uint32_t {
    kA = 1u << 0,
    kB = 1u << 1,
    kX = 1u << 2,
    kY = 1u << 3,
    kBack = 1u << 4,
    kStart = 1u << 5,
    kLeftShoulder = 1u << 6,
    kRightShoulder = 1u << 7,
    kUp = 1u << 8,
    kDown = 1u << 9,
    kLeft = 1u << 10,
    kRight = 1u << 11,
};

// One reading. Stick axes from -32768 to 32767, down positive (as SDL;
// XInput's y is turned by its host); triggers from 0 to 32767.
struct PadState {
    bool connected;
    int16_t leftX, leftY;
    uint16_t leftTrigger, rightTrigger;
    uint32_t buttons;  // Button bits
};

enum class ActionType { Move, Press, Key, Char };

// What the host posts, in order: a move or press at a screen position
// (host::PostScreenMove, host::PostScreenButton), a key, a character.
struct Action {
    ActionType type;
    int x, y;
    host::MouseButton button;
    uint32_t key;  // platform/host_keys.h
    uint8_t byte;
};

constexpr int kMaxActions = 16;  // one reading never makes more

constexpr int kStickDeadZone = 7849;     // of 32767: a resting stick stays still
constexpr double kFullTiltPerMs = 1.28;  // pixels: 640 in 500 ms
constexpr double kPadHeldPerMs = 0.06;   // pixels a held D-pad moves
constexpr uint32_t kPadRepeatMs = 300;   // a D-pad held this long starts moving
constexpr uint32_t kEndHoldMs = 1000;    // Back held this long is F12
constexpr int kTriggerPressed = 16384;   // of 32767
constexpr int kStickPick = 16384;        // a stick past this picks a letter
constexpr uint32_t kPickRepeatMs = 250;  // a held pick repeats this often

class PadMapping {
public:
    // Takes one reading `elapsedMs` after the last. `naming` is true while
    // the game waits for a name. Writes the actions to `out` (room for
    // kMaxActions) and returns their count.
    int Update(const PadState& state, uint32_t elapsedMs, bool naming, Action* out);

    int CrosshairX() const { return static_cast<int>(x_); }
    int CrosshairY() const { return static_cast<int>(y_); }

private:
    void Aim(const PadState& state, uint32_t pressed, uint32_t elapsedMs);
    void Pick(int step);

    double x_ = host::kScreenWidth / 2;
    double y_ = host::kScreenHeight / 2;
    uint32_t held_ = 0;  // buttons and pressed triggers of the last reading
    uint32_t padHeldMs_ = 0;
    uint32_t backHeldMs_ = 0;
    bool endSent_ = false;
    int stickPick_ = 0;        // -1 up, 1 down, 0 neither
    bool naming_ = false;      // the last reading was taken during a name entry
    bool stickWaits_ = false;  // the stick was tilted when the entry opened
    uint32_t pickHeldMs_ = 0;
    bool picking_ = false;  // the name's last letter is the one being picked
    int letter_ = 0;        // index into the letters
    Action* out_ = nullptr;
    int count_ = 0;

    void Emit(const Action& a);
};

// Posts the actions through platform/host.h, in order.
void Post(const Action* actions, int count);

// A longer gap between readings (the game was away) moves the crosshair no
// further than this.
constexpr uint32_t kLongestGapMs = 100;

// What every host does with a reading of its controller: the time since the
// last reading, at most kLongestGapMs, through the mapping, and the actions
// posted. `naming` as for PadMapping::Update.
void Feed(PadMapping& mapping, const PadState& state, uint32_t elapsedMs, bool naming);

}  // namespace pad
