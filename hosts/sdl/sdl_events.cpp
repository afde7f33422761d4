// Host events become the window's posted messages, in the order they came.

#include <SDL.h>

#include "platform/host.h"
#include "hosts/pad_mapping.h"
#include "hosts/sdl/key_map.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_controller.h"
#include "hosts/sdl/sdl_video.h"
#include "hosts/sdl/text_bytes.h"
#include "hosts/sdl/window_mode.h"

namespace {

// The application is active while its window has the focus and is not
// minimised; the shared code passes on only the changes.
bool g_focused = true;
bool g_minimized = false;

void OnWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            g_focused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            g_focused = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            g_minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            g_minimized = false;
            break;
        default:
            sdlhost::OnPictureEvent(e);
            return;
    }
    host::PostActivation(g_focused && !g_minimized);
}

void PostText(const char* utf8) {
    uint8_t bytes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    const size_t count = sdlhost::Utf8ToGameBytes(utf8, bytes, sizeof bytes);
    for (size_t i = 0; i < count; ++i) host::PostChar(bytes[i]);
}

void Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            host::PostMouseMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                host::PostMouseButton(host::MouseButton::Left, e.button.x, e.button.y);
            else if (e.button.button == SDL_BUTTON_RIGHT)
                host::PostMouseButton(host::MouseButton::Right, e.button.x, e.button.y);
            break;
        case SDL_KEYDOWN:
            if (sdlhost::HandleWindowModeKey(e.key)) break;
            // Repeats included.
            host::PostKey(sdlhost::VirtualKeyFor(e.key.keysym.sym, e.key.keysym.scancode));
            break;
        case SDL_TEXTINPUT:
            PostText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(e.window);
            break;
        case SDL_QUIT:
            // The window's close button and SIGINT or SIGTERM: the game's own
            // shutdown runs, as for the system close command.
            host::PostClose();
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            sdlhost::OnControllerDevice(e);
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The renderer lost its textures: the game's surfaces are lost
            // with them, as a display taken away. A reset of render targets
            // alone leaves the streaming frame texture as it was.
            sdlhost::RecreateFrameTexture();
            host::ReportDisplayLoss();
            break;
        default:
            break;
    }
}

void TranslateWaiting() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
}

// A trigger moving while pulled past the point where it shoots or reloads:
// a held trigger sends nothing, so this is the pull itself.
bool IsTriggerPull(const SDL_Event& e) {
    return e.type == SDL_CONTROLLERAXISMOTION &&
           (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
            e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) &&
           e.caxis.value >= pad::kTriggerPressed;
}

// A press is worth a frame at once; motion is not, it comes too often.
bool IsPress(const SDL_Event& e) {
    return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN || e.type == SDL_QUIT ||
           e.type == SDL_CONTROLLERBUTTONDOWN || IsTriggerPull(e);
}

}  // namespace

namespace sdlhost {

// Takes events as they come while waiting for the next frame's time, so the
// frame reads input as late as it can; a button or key press ends the wait
// so that its sound and its frame come without waiting for the refresh.
bool WaitForFrameTime(uint64_t deadlineNs, uint64_t (*nowNs)()) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    for (;;) {
        const uint64_t now = nowNs();
        if (now >= deadlineNs) return false;
        const int ms = static_cast<int>((deadlineNs - now) / 1000000u);
        if (ms == 0) return false;  // less than a millisecond: the caller sleeps it
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, ms)) continue;
        Translate(e);
        if (IsPress(e)) {
            TranslateWaiting();
            return true;
        }
    }
}

}  // namespace sdlhost

namespace host {

// Called every turn: a game that runs frames has its sound device running.
void PumpEvents() {
    sdlhost::WakeAudio();
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        sdlhost::StartControllers();
        TranslateWaiting();
        // The controller's state is read once a turn, after the events
        // that came before it. During a replay what it posts is kept from
        // the game by the replay's taps, as the mouse and keys are.
        sdlhost::PollController();
    }
}

// Only the inactive game waits here. While its sound still plays, the wait
// looks up now and then to rest the device once it has gone quiet; after
// that it blocks until the next event.
void WaitEvents() {
    SDL_Event e;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        // Nothing to wait on: do not let a caller that loops here spin.
        SDL_Delay(10);
        return;
    }
    for (;;) {
        if (sdlhost::RestAudioIfSilent()) {
            if (SDL_WaitEvent(&e)) break;
            SDL_Delay(10);
            return;
        }
        if (SDL_WaitEventTimeout(&e, 50)) break;
    }
    Translate(e);
    TranslateWaiting();
}

}  // namespace host
