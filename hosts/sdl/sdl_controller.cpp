#include "hosts/sdl/sdl_controller.h"

#include <SDL.h>

#include "app/program.h"
#include "hosts/pad_mapping.h"
#include "platform/host.h"

namespace sdlhost {
namespace {

bool g_started = false;
SDL_GameController* g_controller = nullptr;
SDL_JoystickID g_playing = -1;
uint32_t g_lastReadMs = 0;
pad::PadMapping g_mapping;

struct ButtonBit {
    SDL_GameControllerButton button;
    uint32_t bit;
};
constexpr ButtonBit kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, pad::kA},
    {SDL_CONTROLLER_BUTTON_B, pad::kB},
    {SDL_CONTROLLER_BUTTON_X, pad::kX},
    {SDL_CONTROLLER_BUTTON_Y, pad::kY},
    {SDL_CONTROLLER_BUTTON_BACK, pad::kBack},
    {SDL_CONTROLLER_BUTTON_START, pad::kStart},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pad::kLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, pad::kRightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, pad::kUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad::kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad::kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad::kRight},
};

uint16_t Trigger(Sint16 value) { return value < 0 ? 0 : static_cast<uint16_t>(value); }

void OpenFirst() {
    for (int i = 0; i < SDL_NumJoysticks() && !g_controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        g_controller = SDL_GameControllerOpen(i);
        if (g_controller)
            g_playing = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_controller));
    }
}

}  // namespace

void StartControllers() {
    if (g_started) return;
    g_started = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    SDL_GameControllerEventState(SDL_ENABLE);
    OpenFirst();
    g_lastReadMs = host::Ticks();
}

void OnControllerDevice(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEREMOVED && e.cdevice.which == g_playing) {
        SDL_GameControllerClose(g_controller);
        g_controller = nullptr;
        g_playing = -1;
    }
    if (!g_controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) OpenFirst();
}

void PollController() {
    const uint32_t now = host::Ticks();
    const uint32_t elapsed = now - g_lastReadMs;
    g_lastReadMs = now;
    pad::PadState state{};
    if (g_controller) {
        state.connected = true;
        state.leftX = SDL_GameControllerGetAxis(g_controller, SDL_CONTROLLER_AXIS_LEFTX);
        state.leftY = SDL_GameControllerGetAxis(g_controller, SDL_CONTROLLER_AXIS_LEFTY);
        state.leftTrigger =
            Trigger(SDL_GameControllerGetAxis(g_controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        state.rightTrigger =
            Trigger(SDL_GameControllerGetAxis(g_controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        for (const ButtonBit& b : kButtons)
            if (SDL_GameControllerGetButton(g_controller, b.button)) state.buttons |= b.bit;
    }
    pad::Feed(g_mapping, state, elapsed, program::CurrentFlow() == program::Flow::NameEntry);
}

}  // namespace sdlhost
