#include "hosts/sdl/glx_sub_buffer.h"

#include <SDL_syswm.h>

#include <cstring>

namespace sdlhost {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Loaded at run time, like the presenter's GL calls: the executable links
// neither GLX nor X11 itself. The GLX calls come from the GLX library, not
// through SDL_GL_GetProcAddress: where SDL made the context through EGL,
// that lookup hands back unusable entries for GLX names.
using QueryExtensionsString = const char* (*)(Display*, int);
using GetCurrentContext = void* (*)();
using GetProcAddress = void* (*)(const unsigned char*);
using CopySubBufferMesa = void (*)(Display*, unsigned long, int, int, int, int);
using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*,
                               unsigned*, unsigned*);

Display* g_display = nullptr;
unsigned long g_drawable = 0;
CopySubBufferMesa g_copy = nullptr;
GetGeometry g_getGeometry = nullptr;
void* g_x11 = nullptr;  // the X library SDL loaded, opened once more
void* g_glx = nullptr;  // the GLX library the context came from

void* LoadGlx() {
    static const char* const kNames[] = {"libGLX.so.0", "libGL.so.1"};
    for (const char* name : kNames)
        if (void* library = SDL_LoadObject(name)) return library;
    return nullptr;
}

bool SoftwareRasterizer(const char* renderer) {
    static const char* const kNames[] = {"llvmpipe", "softpipe", "Software Rasterizer"};
    if (!renderer) return false;
    for (const char* name : kNames)
        if (std::strstr(renderer, name)) return true;
    return false;
}

// An extension name is a whole word of the space-separated list.
bool HasExtension(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)) != nullptr; p += n) {
        const bool starts = p == list || p[-1] == ' ';
        if (starts && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

}  // namespace

bool OpenSubBufferCopy(SDL_Window* window, const char* renderer) {
    CloseSubBufferCopy();
    if (!window || !SoftwareRasterizer(renderer)) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    g_glx = LoadGlx();
    const auto current =
        g_glx ? reinterpret_cast<GetCurrentContext>(SDL_LoadFunction(g_glx, "glXGetCurrentContext"))
              : nullptr;
    const auto query = g_glx ? reinterpret_cast<QueryExtensionsString>(
                                   SDL_LoadFunction(g_glx, "glXQueryExtensionsString"))
                             : nullptr;
    const auto lookUp =
        g_glx ? reinterpret_cast<GetProcAddress>(SDL_LoadFunction(g_glx, "glXGetProcAddressARB"))
              : nullptr;
    // A GLX context is current only where SDL made it through GLX; the
    // lookup answers for any name, so the extension list says what is there.
    Display* display = info.info.x11.display;
    if (!current || !query || !lookUp || !current() ||
        !HasExtension(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) {
        CloseSubBufferCopy();
        return false;
    }
    const auto copy = reinterpret_cast<CopySubBufferMesa>(
        lookUp(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
    if (!copy) {
        CloseSubBufferCopy();
        return false;
    }
    g_x11 = SDL_LoadObject("libX11.so.6");
    g_getGeometry =
        g_x11 ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(g_x11, "XGetGeometry")) : nullptr;
    if (!g_getGeometry) {
        CloseSubBufferCopy();
        return false;
    }
    g_display = display;
    g_drawable = info.info.x11.window;
    g_copy = copy;
    return true;
}

void CloseSubBufferCopy() {
    if (g_x11) SDL_UnloadObject(g_x11);
    if (g_glx) SDL_UnloadObject(g_glx);
    g_x11 = nullptr;
    g_glx = nullptr;
    g_getGeometry = nullptr;
    g_display = nullptr;
    g_drawable = 0;
    g_copy = nullptr;
}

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
    if (g_copy && w > 0 && h > 0) g_copy(g_display, g_drawable, x, y, w, h);
}

#else

bool OpenSubBufferCopy(SDL_Window*, const char*) { return false; }
void CloseSubBufferCopy() {}
bool WindowHasSize(int, int) { return false; }
void CopySubBuffer(int, int, int, int) {}

#endif

}  // namespace sdlhost
