// The game as the zorva executable runs it, with SDL's virtual controller
// plugged in, for click_to_sound.py --pad: each line on standard input
// presses a control ("a": the A button, "rt": the right trigger pulled all
// the way, "b": the B button) for 80 ms, and standard output gets
// "pressed NS" with the CLOCK_MONOTONIC time just before the press, which
// the script holds against the first period of sound. The game is not
// recorded; SIGTERM ends it as it ends the game.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/program.h"

namespace {

std::atomic<bool> g_gameOver{false};

long long MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SDL_Joystick* Attach() {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.name = "latency pad";
    const int index = SDL_JoystickAttachVirtualEx(&d);
    return index < 0 ? nullptr : SDL_JoystickOpen(index);
}

// Sets the control named by `what` down or up; false for an unknown name.
bool Set(SDL_Joystick* pad, const char* what, bool down) {
    if (std::strcmp(what, "a") == 0) {
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, down ? 1 : 0);
    } else if (std::strcmp(what, "b") == 0) {
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, down ? 1 : 0);
    } else if (std::strcmp(what, "rt") == 0) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? 32767 : 0);
    } else {
        return false;
    }
    return true;
}

void Press() {
    while (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (g_gameOver.load()) return;
        SDL_Delay(10);
    }
    SDL_Joystick* pad = Attach();
    if (!pad) {
        std::fprintf(stderr, "cannot attach a virtual controller: %s\n", SDL_GetError());
        return;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char line[32];
    while (!g_gameOver.load() && std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        const long long at = MonotonicNs();
        if (!Set(pad, line, true)) {
            std::fprintf(stderr, "unknown control: %s\n", line);
            continue;
        }
        std::printf("pressed %lld\n", at);
        std::fflush(stdout);
        SDL_Delay(80);
        Set(pad, line, false);
    }
}

}  // namespace

int main() {
    std::thread presser(Press);
    presser.detach();  // it may sit in fgets when the game ends
    const bool started = program::Start();
    if (started) program::RunBlocking();
    const int code = program::Shutdown();
    g_gameOver.store(true);
    SDL_Quit();
    return started ? code : 1;
}
