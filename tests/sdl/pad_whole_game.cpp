// A whole game played with a game controller alone, in the real SDL host:
// SDL's virtual controller is plugged in once the host listens for
// controllers, and a thread moves its stick and presses its buttons on a
// timetable while the game runs on the main thread as in the zorva
// executable (recorded into recordings/). Intro, START picked from the
// menu, a round of shots and reloads with the controller pulled out and
// another plugged in half way, the name picked letter by letter, the list,
// Back held for F12. pad_whole_game.sh runs it on a virtual display and
// verifies the recording. The timetable is kept on the host's clock, the
// one the game and the controller's reading go by, and the thread acts
// between the game's frames: the game's loop (program::RunBlocking's, with
// a handshake after each frame) lets the next frame run only once the
// thread has had its turn. So a press lasts the frames it should however
// busy the machine, on the machine's clock as on a test clock
// (hosts/sdl/test_clock.h).

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "app/program.h"
#include "platform/host.h"
#include "replay/recording_writer.h"
#include "replay/session_recording.h"

namespace {

// The turns of the game's loop and the controller's thread: after each
// frame the loop waits until the thread has looked at it and is waiting
// for the next one (or has finished).
class Lockstep {
public:
    // The game's loop, after a frame.
    void FrameRan() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++framesRan_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return framesSeen_ == framesRan_ || feederDone_; });
    }
    // The game has ended: the thread waits no more.
    void GameOver() {
        std::lock_guard<std::mutex> lock(mutex_);
        gameOver_ = true;
        changed_.notify_all();
    }
    // The thread: lets the loop run the next frame and waits for it; false
    // when the game ended first.
    bool NextFrame() {
        std::unique_lock<std::mutex> lock(mutex_);
        framesSeen_ = framesRan_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return framesRan_ != framesSeen_ || gameOver_; });
        return !gameOver_;
    }
    // The thread is done: the loop runs on alone.
    void FeederDone() {
        std::lock_guard<std::mutex> lock(mutex_);
        feederDone_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t framesRan_ = 0;
    uint64_t framesSeen_ = 0;
    bool gameOver_ = false;
    bool feederDone_ = false;
};

Lockstep g_step;

// Waits frame by frame until `ms` after `from` on the host's clock; false
// when the game ended first.
bool Until(uint32_t from, uint32_t ms) {
    while (host::Ticks() - from < ms)
        if (!g_step.NextFrame()) return false;
    return true;
}

class VirtualPad {
public:
    bool Attach() {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        d.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0) return false;
        joystick_ = SDL_JoystickOpen(index);
        return joystick_ != nullptr;
    }
    void Detach() {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    // Down and up, each long enough for several of the game's frames.
    bool Tap(SDL_GameControllerButton button) {
        Button(button, true);
        const uint32_t t = host::Ticks();
        if (!Until(t, 80)) return false;
        Button(button, false);
        return Until(t, 160);
    }

private:
    SDL_Joystick* joystick_ = nullptr;
};

bool Play() {
    while (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        if (!g_step.NextFrame()) return false;
    VirtualPad pad;
    if (!pad.Attach()) {
        std::fprintf(stderr, "cannot attach a virtual controller: %s\n", SDL_GetError());
        return false;
    }
    const uint32_t t0 = host::Ticks();
    // The intro runs nine seconds; then the stick pushes the crosshair to
    // the bottom edge and the D-pad steps it up into START's band.
    if (!Until(t0, 11000)) return false;
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    if (!Until(t0, 12500)) return false;
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    for (int i = 0; i < 70; ++i)
        if (!pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_UP)) return false;
    if (!pad.Tap(SDL_CONTROLLER_BUTTON_A)) return false;

    // The round: the stick swept and shots fired by A and the right trigger,
    // reloads by B and the left trigger, F1 by X; half way the controller
    // is pulled out and another plugged in.
    const uint32_t start = host::Ticks();
    if (!Until(start, 3000)) return false;
    // Shots stop well before the round's 110 seconds can end: a press
    // during the name entry would pick a letter.
    for (int n = 0; host::Ticks() - start < 100000; ++n) {
        const Sint16 tilt = (n / 4) % 2 ? -20000 : 20000;
        pad.Axis(n % 2 ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_LEFTX, tilt);
        if (!Until(host::Ticks(), 120)) return false;
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        if (n % 3 == 2) {
            pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
            if (!Until(host::Ticks(), 80)) return false;
            pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
            if (!Until(host::Ticks(), 80)) return false;
        } else if (!pad.Tap(SDL_CONTROLLER_BUTTON_A)) {
            return false;
        }
        if (n % 5 == 4) {
            for (int i = 0; i < 2; ++i)
                if (!pad.Tap(SDL_CONTROLLER_BUTTON_B)) return false;
            pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
            if (!Until(host::Ticks(), 80)) return false;
            pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
            if (!Until(host::Ticks(), 80)) return false;
        }
        if (n == 20 && !pad.Tap(SDL_CONTROLLER_BUTTON_X)) return false;
        if (n == 60) {
            pad.Detach();
            if (!Until(host::Ticks(), 1000)) return false;
            if (!pad.Attach()) return false;
            if (!Until(host::Ticks(), 500)) return false;
        }
    }

    // The round ends within 114 seconds of its clock and the lead-in.
    if (!Until(start, 125000)) return false;

    // The name, picked: up shows A, up again B, A keeps it; down shows B,
    // then A, the space and 9; Start ends the entry.
    const SDL_GameControllerButton name[] = {
        SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_START,
    };
    for (SDL_GameControllerButton b : name)
        if (!pad.Tap(b)) return false;
    // The list, then Back held: F12 after a second.
    if (!Until(host::Ticks(), 3000)) return false;
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
    Until(host::Ticks(), 3000);
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, false);
    return true;
}

}  // namespace

int main() {
    // Recorded as the game records a session: aside until the start, then
    // into recordings/.
    if (!replay::StartRecordingAside(std::tmpfile())) {
        std::fprintf(stderr, "cannot start the recording\n");
        return 1;
    }
    bool played = false;
    std::thread feeder([&played] {
        played = Play();
        g_step.FeederDone();
    });
    const bool started = program::Start();
    char path[512];
    if (started && !replay::KeepRecordingIn(replay::kRecordingsFolder, path, sizeof path)) {
        std::fprintf(stderr, "cannot record into recordings/\n");
        return 1;
    }
    // program::RunBlocking, with the controller's turn after each frame.
    while (started) {
        const program::TurnResult turn = program::Turn(true);
        if (turn == program::TurnResult::Quit) break;
        if (turn == program::TurnResult::Frame) {
            host::PaceFrame();
            g_step.FrameRan();
        }
    }
    g_step.GameOver();
    const int code = program::Shutdown();
    replay::StopRecording();
    feeder.join();
    SDL_Quit();
    if (!started || !played) {
        std::fprintf(stderr, "the controller's game did not run to its end\n");
        return 1;
    }
    return code;
}
