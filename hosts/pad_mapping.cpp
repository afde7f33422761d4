/*
 * Turns the polled state of a controller into mouse and keyboard actions and posts them to the
 * host. Feed limits the elapsed time, lets Update fill an array and hands it to Post, which keeps
 * the order. Update compares the buttons with those of the previous call, then either picks
 * letters for a name or moves the crosshair and presses at its new position. Held buttons, timers
 * and the crosshair live on between calls, so one mapping has to see the successive states in
 * order.
 */
#include "hosts/pad_mapping.h"

#include "platform/host_keys.h"

namespace pad {
namespace {

// Triggers past half way count as buttons of their own.
constexpr uint32_t kRightTriggerBit = 1u << 16;
// Both trigger bits are merged into one word with state.buttons, so no button mask may use bits 16
// or 17.
constexpr uint32_t kLeftTriggerBit = 1u << 17;

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
// Leaves out the terminating null: 26 letters, 10 digits and the space make 37.
constexpr int kLetterCount = sizeof kLetters - 1;

// A stick axis past the dead zone as -1..1, the square of the tilt beyond
// it: small deflections move slowly, so a figure can be followed.
double Shape(int value) {
    const int magnitude = value < 0 ? -value : value;
    if (magnitude <= kStickDeadZone) return 0.0;
    // Halfway between dead zone and full tilt t is 0.5, giving a quarter of full speed. A
    // magnitude of 32768 would come out just above 1, hence the cap.
    double t = static_cast<double>(magnitude - kStickDeadZone) / (32767 - kStickDeadZone);
    if (t > 1.0) t = 1.0;
    return value < 0 ? -t * t : t * t;
}

double ClampTo(double v, double limit) { return v < 0.0 ? 0.0 : (v > limit ? limit : v); }

}  // namespace

// Actions beyond kMaxActions are dropped, so the caller's array must have room for that many.
void PadMapping::Emit(const Action& a) {
    if (count_ < kMaxActions) out_[count_++] = a;
}

// Fractions of a pixel add up in x_ and y_ over the calls, so a slight tilt still moves in time; a
// Move goes out only when the whole-pixel position changes.
void PadMapping::Aim(const PadState& state, uint32_t pressed, uint32_t elapsedMs) {
    const int fromX = CrosshairX(), fromY = CrosshairY();
    x_ += Shape(state.leftX) * kFullTiltPerMs * elapsedMs;
    y_ += Shape(state.leftY) * kFullTiltPerMs * elapsedMs;
    const int stepX = (state.buttons & kRight ? 1 : 0) - (state.buttons & kLeft ? 1 : 0);
    const int stepY = (state.buttons & kDown ? 1 : 0) - (state.buttons & kUp ? 1 : 0);
    if (stepX != 0 || stepY != 0) {
        // A fresh press steps one pixel at once. Holding on moves nothing until padHeldMs_ passes
        // kPadRepeatMs, then glides by elapsed time. Opposite directions cancel out and reset the
        // timer.
        if (pressed & (kLeft | kRight | kUp | kDown)) {
            x_ += stepX;
            y_ += stepY;
        } else {
            padHeldMs_ += elapsedMs;
            if (padHeldMs_ > kPadRepeatMs) {
                x_ += stepX * kPadHeldPerMs * elapsedMs;
                y_ += stepY * kPadHeldPerMs * elapsedMs;
            }
        }
    } else {
        padHeldMs_ = 0;
    }
    // The limit lies just under the screen size, so dropping the fraction still gives a pixel on
    // the screen.
    x_ = ClampTo(x_, host::kScreenWidth - 0.001);
    y_ = ClampTo(y_, host::kScreenHeight - 0.001);
    if (CrosshairX() != fromX || CrosshairY() != fromY)
        Emit({ActionType::Move, CrosshairX(), CrosshairY(), host::MouseButton::Left, 0, 0});
}

// While picking_ is set, the last letter typed is still open: it is erased and its neighbour typed
// instead. Adding kLetterCount keeps the index from going negative: step -1 from 0 gives 36, the
// space. With no letter open, step is ignored and the current letter is typed.
void PadMapping::Pick(int step) {
    if (picking_) {
        Emit({ActionType::Key, 0, 0, host::MouseButton::Left, host::key::kBackspace, 0});
        letter_ = (letter_ + step + kLetterCount) % kLetterCount;
    }
    Emit({ActionType::Char, 0, 0, host::MouseButton::Left, 0,
          static_cast<uint8_t>(kLetters[letter_])});
    picking_ = true;
}

int PadMapping::Update(const PadState& state, uint32_t elapsedMs, bool naming, Action* out) {
    out_ = out;
    count_ = 0;
    if (!state.connected) {
        // Let go: a controller plugged in again starts from rest.
        held_ = 0;
        padHeldMs_ = backHeldMs_ = pickHeldMs_ = 0;
        endSent_ = false;
        stickPick_ = 0;
        naming_ = stickWaits_ = false;
        return 0;
    }
    const uint32_t now = state.buttons |
                         (state.rightTrigger >= kTriggerPressed ? kRightTriggerBit : 0) |
                         (state.leftTrigger >= kTriggerPressed ? kLeftTriggerBit : 0);
    // Only buttons that were up on the previous call: held 01 and now 11 gives 10.
    const uint32_t pressed = now & ~held_;
    held_ = now;
    const auto key = [this](uint32_t vk) {
        Emit({ActionType::Key, 0, 0, host::MouseButton::Left, vk, 0});
    };

    if (naming) {
        // Negative Y is up, which steps forward through the letters.
        const int stick = state.leftY < -kStickPick ? 1 : (state.leftY > kStickPick ? -1 : 0);
        if (!naming_) {
            naming_ = true;
            stickWaits_ = stick != 0;
            stickPick_ = stick;
            pickHeldMs_ = 0;
        }
        if (stickWaits_ && stick == 0) stickWaits_ = false;
        int step = 0;
        if (stickWaits_) {
            // Still tilted from the round: no pick, no repeat.
        } else if (stick != stickPick_) {
            stickPick_ = stick;
            pickHeldMs_ = 0;
            step = stick;
        } else if (stick != 0) {
            pickHeldMs_ += elapsedMs;
            if (pickHeldMs_ >= kPickRepeatMs) {
                // Keeping the remainder holds the repeat rate even when calls don't fall on the
                // interval.
                pickHeldMs_ -= kPickRepeatMs;
                step = stick;
            }
        }
        if (pressed & kUp) step = 1;
        if (pressed & kDown) step = -1;
        if (step != 0) Pick(step);
        // Closes the open letter, so the next pick adds one instead of replacing it. Pressed again
        // with none open, it types the same letter once more, as a double letter needs.
        if (pressed & (kA | kRight | kRightTriggerBit)) {
            if (picking_)
                picking_ = false;
            else
                Pick(0);
        }
        if (pressed & (kB | kLeft | kLeftTriggerBit)) {
            key(host::key::kBackspace);
            // The open letter is already gone; leaving picking_ set would make the next pick erase
            // another one.
            picking_ = false;
        }
        if (pressed & kStart) {
            key(host::key::kEnter);
            picking_ = false;
        }
        return count_;
    }
    picking_ = false;
    stickPick_ = 0;
    naming_ = stickWaits_ = false;

    // Aiming comes first so that a press in the same call lands where the crosshair has just
    // moved.
    Aim(state, pressed, elapsedMs);
    const int x = CrosshairX(), y = CrosshairY();
    if (pressed & (kA | kRightTriggerBit))
        Emit({ActionType::Press, x, y, host::MouseButton::Left, 0, 0});
    if (pressed & (kB | kLeftTriggerBit))
        Emit({ActionType::Press, x, y, host::MouseButton::Right, 0, 0});
    if (pressed & kX) key(host::key::kF1);
    if (pressed & kY) key(host::key::kF11);
    if (pressed & kLeftShoulder) key(host::key::kF2);
    if (pressed & kRightShoulder) key(host::key::kF8);
    if (pressed & kStart) key(host::key::kEscape);
    // F12 ends the game: only a held Back, never a brush against it.
    if (now & kBack) {
        backHeldMs_ += elapsedMs;
        // endSent_ allows one F12 per hold; letting go of Back arms it again.
        if (backHeldMs_ >= kEndHoldMs && !endSent_) {
            endSent_ = true;
            key(host::key::kF12);
        }
    } else {
        backHeldMs_ = 0;
        endSent_ = false;
    }
    return count_;
}

void Feed(PadMapping& mapping, const PadState& state, uint32_t elapsedMs, bool naming) {
    Action actions[kMaxActions];
    // Without the cap, a long gap between calls would count as one long tilt or hold and throw the
    // crosshair far across the screen.
    const int count = mapping.Update(state, elapsedMs > kLongestGapMs ? kLongestGapMs : elapsedMs,
                                     naming, actions);
    Post(actions, count);
}

void Post(const Action* actions, int count) {
    for (int i = 0; i < count; ++i) {
        const Action& a = actions[i];
        switch (a.type) {
            case ActionType::Move:
                host::PostScreenMove(a.x, a.y);
                break;
            case ActionType::Press:
                host::PostScreenButton(a.button, a.x, a.y);
                break;
            case ActionType::Key:
                host::PostKey(a.key);
                break;
            case ActionType::Char:
                host::PostChar(a.byte);
                break;
        }
    }
}

}  // namespace pad
