// Host events become the window's posted messages, in the order they came.

#include <SDL.h>

#include "platform/backend.h"
#include "platform/display_loss.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/screen_map.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/text_bytes.h"
#include "platform/window.h"

namespace {

// The application is active while its window has the focus and is not
// minimised. Showing the window already told the game it is active.
bool g_focused = true;
bool g_minimized = false;
bool g_activeToldGame = true;

// Mouse motions between two other events count only by their last position,
// as Win32 merges them.
bool g_motionPending = false;
sdlhost::ScreenPoint g_motion{0, 0};

void Post(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = platform::MainWindow();
    if (window) PostMessageA(window, message, wParam, lParam);
}

void FlushMotion() {
    if (!g_motionPending) return;
    g_motionPending = false;
    Post(WM_MOUSEMOVE, 0, MakeMouseLParam(g_motion.x, g_motion.y));
}

void UpdateActivation() {
    const bool active = g_focused && !g_minimized;
    if (active == g_activeToldGame) return;
    g_activeToldGame = active;
    Post(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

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
    UpdateActivation();
}

void PostText(const char* utf8) {
    uint8_t bytes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    const size_t count = sdlhost::Utf8ToGameBytes(utf8, bytes, sizeof bytes);
    for (size_t i = 0; i < count; ++i) Post(WM_CHAR, bytes[i], 0);
}

void Translate(const SDL_Event& e) {
    if (e.type == SDL_MOUSEMOTION) {
        g_motion = sdlhost::ClampToScreen(e.motion.x, e.motion.y);
        g_motionPending = true;
        return;
    }
    FlushMotion();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            const sdlhost::ScreenPoint p = sdlhost::ClampToScreen(e.button.x, e.button.y);
            const LPARAM at = MakeMouseLParam(p.x, p.y);
            if (e.button.button == SDL_BUTTON_LEFT) {
                Post(WM_MOUSEMOVE, 0, at);
                Post(WM_LBUTTONDOWN, 0, at);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                Post(WM_MOUSEMOVE, 0, at);
                Post(WM_RBUTTONDOWN, 0, at);
            }
            break;
        }
        case SDL_KEYDOWN: {
            // Repeats included. Backspace, Enter and Escape get their
            // characters from TranslateMessage, not from text input.
            const WPARAM vk = sdlhost::VirtualKeyFor(e.key.keysym.sym, e.key.keysym.scancode);
            if (vk != 0) Post(WM_KEYDOWN, vk, 0);
            break;
        }
        case SDL_TEXTINPUT:
            PostText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(e.window);
            break;
        case SDL_QUIT:
            // The window's close button and SIGINT or SIGTERM: the game's own
            // shutdown runs, as for the system close command.
            Post(WM_CLOSE, 0, 0);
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
    FlushMotion();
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
