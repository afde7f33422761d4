#include "platform/sdl/glx_sub_buffer.h"

#include <SDL_syswm.h>

#include <cstring>

namespace sdlhost {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Looked up through SDL, like the presenter's GL calls: the executable does
// not link GLX itself.
using QueryExtensionsString = const char* (*)(Display*, int);
using CopySubBufferMesa = void (*)(Display*, unsigned long, int, int, int, int);
using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*,
                               unsigned*, unsigned*);

Display* g_display = nullptr;
unsigned long g_drawable = 0;
CopySubBufferMesa g_copy = nullptr;
GetGeometry g_getGeometry = nullptr;
void* g_x11 = nullptr;  // the X library SDL loaded, opened once more

bool SoftwareRasterizer(const char* renderer) {
    static const char* const kNames[] = {"llvmpipe", "softpipe", "Software Rasterizer"};
    if (!renderer) return false;
    for (const char* name : kNames)
        if (std::strstr(renderer, name)) return true;
    return false;
}

// An extension name is a whole word of the space-separated list.
bool HasExtension(const char* list, const char* name) {
    // Searching for "GLX_a" in "GLX_a_b GLX_a" first hits the longer name, whose next character is
    // '_', so the search moves on by n and accepts the second hit. A null list gives false.
    const size_t n = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)) != nullptr; p += n) {
        const bool starts = p == list || p[-1] == ' ';
        if (starts && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

}  // namespace

bool OpenSubBufferCopy(SDL_Window* window, const char* renderer) {
    // Drops the state of an earlier window first, so each early return below leaves nothing stale
    // behind.
    CloseSubBufferCopy();
    if (!window || !SoftwareRasterizer(renderer)) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // The lookup answers for any name; the extension list says what is there.
    const auto query = reinterpret_cast<QueryExtensionsString>(
        SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const auto copy =
        reinterpret_cast<CopySubBufferMesa>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    Display* display = info.info.x11.display;
    if (!query || !copy ||
        !HasExtension(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer"))
        return false;
    g_x11 = SDL_LoadObject("libX11.so.6");
    g_getGeometry =
        g_x11 ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(g_x11, "XGetGeometry")) : nullptr;
    if (!g_getGeometry) {
        CloseSubBufferCopy();
        return false;
    }
    // Set only once every check has passed. The display and window belong to SDL and are never
    // closed here.
    g_display = display;
    g_drawable = info.info.x11.window;
    g_copy = copy;
    return true;
}

// Can be called at any time, also twice. The XGetGeometry pointer came from the library being
// unloaded, so it must not outlive it.
void CloseSubBufferCopy() {
    if (g_x11) SDL_UnloadObject(g_x11);
    g_x11 = nullptr;
    g_getGeometry = nullptr;
    g_display = nullptr;
    g_drawable = 0;
    g_copy = nullptr;
}

// Asks the X server for the window's present size; a failed query counts as a mismatch.
bool WindowHasSize(int w, int h) {
    if (!g_getGeometry || !g_display) return false;
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!g_getGeometry(g_display, g_drawable, &root, &x, &y, &width, &height, &border, &depth))
        return false;
    return static_cast<int>(width) == w && static_cast<int>(height) == h;
}

void CopySubBuffer(int x, int y, int w, int h) {
    // GLX counts y from the window's bottom edge, so callers with top-left rectangles must flip
    // them: rows 10 to 29 of a 480-high window are y = 450, h = 20.
    if (g_copy && w > 0 && h > 0) g_copy(g_display, g_drawable, x, y, w, h);
}

#else

bool OpenSubBufferCopy(SDL_Window*, const char*) { return false; }
void CloseSubBufferCopy() {}
bool WindowHasSize(int, int) { return false; }
void CopySubBuffer(int, int, int, int) {}

#endif

}  // namespace sdlhost
