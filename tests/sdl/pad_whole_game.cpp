// A whole game played with a game controller alone, in the real SDL host:
// SDL's virtual controller is plugged in once the host listens for
// controllers, and a thread moves its stick and presses its buttons on a
// timetable while the game runs on the main thread as in the zorva
// executable (recorded into recordings/). Intro, START picked from the
// menu, a round of shots and reloads with the controller pulled out and
// another plugged in half way, the name picked letter by letter, the list,
// Back held for F12. pad_whole_game.sh runs it on a virtual display and
// verifies the recording.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "app/program.h"
#include "replay/recording_writer.h"
#include "replay/session_recording.h"

namespace {

std::atomic<bool> g_gameOver{false};

// Waits until `ms` after `from`; false when the game ended first.
bool Until(uint32_t from, uint32_t ms) {
    while (SDL_GetTicks() - from < ms) {
        if (g_gameOver.load()) return false;
        SDL_Delay(5);
    }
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
        const uint32_t t = SDL_GetTicks();
        if (!Until(t, 80)) return false;
        Button(button, false);
        return Until(t, 160);
    }

private:
    SDL_Joystick* joystick_ = nullptr;
};

bool Play() {
    while (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (g_gameOver.load()) return false;
        SDL_Delay(10);
    }
    VirtualPad pad;
    if (!pad.Attach()) {
        std::fprintf(stderr, "cannot attach a virtual controller: %s\n", SDL_GetError());
        return false;
    }
    const uint32_t t0 = SDL_GetTicks();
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
    const uint32_t start = SDL_GetTicks();
    if (!Until(start, 3000)) return false;
    // Shots stop well before the round's 110 seconds can end: a press
    // during the name entry would pick a letter.
    for (int n = 0; SDL_GetTicks() - start < 100000; ++n) {
        const Sint16 tilt = (n / 4) % 2 ? -20000 : 20000;
        pad.Axis(n % 2 ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_LEFTX, tilt);
        if (!Until(SDL_GetTicks(), 120)) return false;
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        if (n % 3 == 2) {
            pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
            if (!Until(SDL_GetTicks(), 80)) return false;
            pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
            if (!Until(SDL_GetTicks(), 80)) return false;
        } else if (!pad.Tap(SDL_CONTROLLER_BUTTON_A)) {
            return false;
        }
        if (n % 5 == 4) {
            for (int i = 0; i < 2; ++i)
                if (!pad.Tap(SDL_CONTROLLER_BUTTON_B)) return false;
            pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
            if (!Until(SDL_GetTicks(), 80)) return false;
            pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
            if (!Until(SDL_GetTicks(), 80)) return false;
        }
        if (n == 20 && !pad.Tap(SDL_CONTROLLER_BUTTON_X)) return false;
        if (n == 60) {
            pad.Detach();
            if (!Until(SDL_GetTicks(), 1000)) return false;
            if (!pad.Attach()) return false;
            if (!Until(SDL_GetTicks(), 500)) return false;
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
    if (!Until(SDL_GetTicks(), 3000)) return false;
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
    Until(SDL_GetTicks(), 3000);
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
    std::thread feeder([&played] { played = Play(); });
    const bool started = program::Start();
    char path[512];
    if (started && !replay::KeepRecordingIn(replay::kRecordingsFolder, path, sizeof path)) {
        std::fprintf(stderr, "cannot record into recordings/\n");
        return 1;
    }
    if (started) program::RunBlocking();
    const int code = program::Shutdown();
    replay::StopRecording();
    g_gameOver.store(true);
    feeder.join();
    SDL_Quit();
    if (!started || !played) {
        std::fprintf(stderr, "the controller's game did not run to its end\n");
        return 1;
    }
    return code;
}
