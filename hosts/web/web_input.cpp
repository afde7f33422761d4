// The page's events as the game's input: pointer positions in device pixels
// through the letterbox, the two buttons, keys, typed characters, and focus
// and visibility as activation. The page's own touch controls (page.js) post
// through the same calls, exported at the end.

#include "hosts/web/web_input.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "app/program.h"
#include "platform/host.h"
#include "hosts/web/key_map.h"
#include "hosts/web/press_turn.h"
#include "hosts/web/web_host.h"

namespace webhost {
namespace {

constexpr const char* kStage = "#stage";

bool g_focused = true;
bool g_visible = true;

int DevicePixels(long cssPixels) {
    return static_cast<int>(static_cast<double>(cssPixels) * zorva_web_device_pixel_ratio());
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void*) {
    host::PostMouseMove(DevicePixels(e->clientX), DevicePixels(e->clientY));
    return EM_FALSE;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void*) {
    // Buttons other than the two the game knows are left to the browser.
    if (e->button != 0 && e->button != 2) return EM_FALSE;
    const auto button = e->button == 0 ? host::MouseButton::Left : host::MouseButton::Right;
    host::PostMouseButton(button, DevicePixels(e->clientX), DevicePixels(e->clientY));
    TurnOnPress();
    return EM_TRUE;
}

// Escape is how a browser leaves full screen: the key that does so is the
// browser's, not the game's (which would leave the round as well). A browser
// may hand the key to the page just after it left, so for a moment after
// leaving it still counts as the browser's. Delete stays the game's Escape.
constexpr double kEscapeAfterFullScreenMs = 500;
double g_leftFullScreenAt = -1e9;

bool InFullScreen() {
    EmscriptenFullscreenChangeEvent status;
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
           status.isFullscreen;
}

bool EscapeIsTheBrowsers(const EmscriptenKeyboardEvent* e) {
    if (std::strcmp(e->code, "Escape") != 0) return false;
    return InFullScreen() || emscripten_get_now() - g_leftFullScreenAt < kEscapeAfterFullScreenMs;
}

EM_BOOL OnFullScreenChange(int, const EmscriptenFullscreenChangeEvent* e, void*) {
    if (!e->isFullscreen) g_leftFullScreenAt = emscripten_get_now();
    return EM_FALSE;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
    const uint32_t key = GameKeyFor(e->code, static_cast<uint32_t>(e->keyCode));
    if (key == 0) return EM_FALSE;
    if (EscapeIsTheBrowsers(e)) return EM_FALSE;
    // While the page's name field has the focus it turns what it holds into
    // characters and Backspace; the key itself would delete twice.
    if (key == GameKeyFor("Backspace", 0) && zorva_web_name_field_focused()) return EM_FALSE;
    host::PostKey(key);
    TurnOnPress();
    return PageKeepsKey(key) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKeyPress(int, const EmscriptenKeyboardEvent* e, void*) {
    if (zorva_web_name_field_focused()) return EM_FALSE;  // the field types it
    const int byte = TypedByte(static_cast<uint32_t>(e->charCode));
    if (byte < 0) return EM_FALSE;
    host::PostChar(static_cast<uint8_t>(byte));
    return EM_TRUE;
}

void TellActivation() { host::PostActivation(g_focused && g_visible); }

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    g_focused = type == EMSCRIPTEN_EVENT_FOCUS;
    TellActivation();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    g_visible = !e->hidden;
    TellActivation();
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    LayOut();
    return EM_FALSE;
}

}  // namespace

void ListenToPage() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    // Moves anywhere in the window count, so the pointer follows over the
    // bars too (clamped to the screen's edge); presses only on the stage,
    // so the page's own buttons and dialogs keep theirs.
    emscripten_set_mousemove_callback(window, nullptr, true, OnMouseMove);
    emscripten_set_mousedown_callback(kStage, nullptr, true, OnMouseDown);
    emscripten_set_keydown_callback(window, nullptr, true, OnKeyDown);
    emscripten_set_keypress_callback(window, nullptr, true, OnKeyPress);
    emscripten_set_focus_callback(window, nullptr, true, OnFocus);
    emscripten_set_blur_callback(window, nullptr, true, OnFocus);
    emscripten_set_visibilitychange_callback(nullptr, true, OnVisibility);
    emscripten_set_resize_callback(window, nullptr, true, OnResize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true,
                                             OnFullScreenChange);
}

bool PageHidden() { return !g_visible; }

}  // namespace webhost

extern "C" {

// The page's touch controls, in device pixels of the window: a finger
// pressed (0 the left button, 1 the right) or moved.
EMSCRIPTEN_KEEPALIVE void zorva_web_touch_press(int button, int x, int y) {
    host::PostMouseButton(button == 0 ? host::MouseButton::Left : host::MouseButton::Right, x, y);
    webhost::TurnOnPress();
}
EMSCRIPTEN_KEEPALIVE void zorva_web_touch_move(int x, int y) { host::PostMouseMove(x, y); }

// 1 when a tap (a left press) at this point of the window, in device
// pixels, would end the game: the page asks the player first.
EMSCRIPTEN_KEEPALIVE int zorva_web_tap_ends_game(int x, int y) {
    const host::ScreenPoint at = host::WindowToScreen(host::CurrentFrameRect(), x, y);
    return program::PressEndsProgram(at.x, at.y) ? 1 : 0;
}

// The page's controls beside the picture changed: the picture is placed
// again.
EMSCRIPTEN_KEEPALIVE void zorva_web_lay_out() { webhost::LayOut(); }

// A button of the page standing for a key, by the key's legacy keyCode
// (F keys, Escape, Enter: the game's own codes).
EMSCRIPTEN_KEEPALIVE void zorva_web_page_key(int keyCode) {
    host::PostKey(webhost::GameKeyFor(nullptr, keyCode < 0 ? 0 : static_cast<uint32_t>(keyCode)));
    webhost::TurnOnPress();
}

// A character the page's name field received, by its code point; those the
// game cannot be given are dropped as typed keys are.
EMSCRIPTEN_KEEPALIVE void zorva_web_page_char(int codePoint) {
    const int byte = webhost::TypedByte(codePoint < 0 ? 0 : static_cast<uint32_t>(codePoint));
    if (byte >= 0) host::PostChar(static_cast<uint8_t>(byte));
}

}  // extern "C"
