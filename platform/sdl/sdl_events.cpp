// Host events become the window's posted messages, in the order they came.

#include <SDL.h>

#include "platform/backend.h"
#include "platform/display_loss.h"
#include "platform/host_events.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/text_bytes.h"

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
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            sdlhost::UpdateScaling();
            return;
        default:
            return;
    }
    platform::PostActivation(g_focused && !g_minimized);
}

void PostText(const char* utf8) {
    uint8_t bytes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    const size_t count = sdlhost::Utf8ToGameBytes(utf8, bytes, sizeof bytes);
    for (size_t i = 0; i < count; ++i) platform::PostChar(bytes[i]);
}

void Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            platform::PostMouseMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                platform::PostMouseButton(platform::MouseButton::Left, e.button.x, e.button.y);
            else if (e.button.button == SDL_BUTTON_RIGHT)
                platform::PostMouseButton(platform::MouseButton::Right, e.button.x, e.button.y);
            break;
        case SDL_KEYDOWN:
            // Repeats included.
            platform::PostKey(sdlhost::VirtualKeyFor(e.key.keysym.sym, e.key.keysym.scancode));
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
            platform::PostClose();
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The renderer lost its textures: the game's surfaces are lost
            // with them, as a display taken away. A reset of render targets
            // alone leaves the streaming frame texture as it was.
            sdlhost::RecreateFrameTexture();
            platform::ReportDisplayLoss();
            break;
        default:
            break;
    }
}

void TranslateWaiting() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
}

}  // namespace

namespace backend {

void PumpEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    TranslateWaiting();
}

void WaitEvents() {
    SDL_Event e;
    if (!SDL_WasInit(SDL_INIT_EVENTS) || !SDL_WaitEvent(&e)) {
        // Nothing to wait on: do not let a caller that loops here spin.
        SDL_Delay(10);
        return;
    }
    Translate(e);
    TranslateWaiting();
}

}  // namespace backend
