// Full screen or a window, and the setting that remembers the choice.

#include "hosts/sdl/window_mode.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host.h"
#include "hosts/sdl/sdl_video.h"
#include "hosts/sdl/window_setting.h"

namespace sdlhost {
namespace {

constexpr size_t kPathSize = 1024;

bool g_loaded = false;
bool g_windowed = false;
bool g_havePaths = false;
char g_folder[kPathSize];
char g_file[kPathSize];

void Load() {
    if (g_loaded) return;
    g_loaded = true;
    g_havePaths = SettingsPaths(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), g_folder,
                                sizeof g_folder, g_file, sizeof g_file);
    if (!g_havePaths) return;
    char text[64];
    g_windowed = ParseWindowed(text, host::ReadFileStart(g_file, text, sizeof text));
}

// Makes the folder and the ones above it, as the launcher does.
bool MakeFolder(char* path) {
    for (char* p = path + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        const bool ok = mkdir(path, 0777) == 0 || errno == EEXIST;
        *p = '/';
        if (!ok) return false;
    }
    return mkdir(path, 0777) == 0 || errno == EEXIST;
}

void Save() {
    if (!g_havePaths || !MakeFolder(g_folder)) return;
    size_t length = 0;
    const char* text = FormatWindowSetting(g_windowed, &length);
    host::SaveFileImage(g_file, text, length);
}

// The largest whole multiple of the screen that fits the desktop's usable
// area with room for the window's frame, at least the screen's own size.
SDL_Rect WindowedSize() {
    SDL_Rect usable{0, 0, host::kScreenWidth, host::kScreenHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    int scale = 1;
    while ((scale + 1) * host::kScreenWidth <= usable.w - 64 &&
           (scale + 1) * host::kScreenHeight <= usable.h - 64)
        ++scale;
    return SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * host::kScreenWidth,
                    scale * host::kScreenHeight};
}

}  // namespace

bool StartWindowed() {
    Load();
    return g_windowed;
}

Uint32 WindowFlagsForStart() {
    return StartWindowed() ? SDL_WINDOW_RESIZABLE
                           : SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
}

SDL_Rect WindowRectForStart(const SDL_Rect& desktop) {
    return StartWindowed() ? WindowedSize() : desktop;
}

void SetWindowed(SDL_Window* window, bool windowed) {
    Load();
    if (!window) return;
    if (windowed) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowResizable(window, SDL_TRUE);
        const SDL_Rect size = WindowedSize();
        SDL_SetWindowSize(window, size.w, size.h);
        SDL_SetWindowPosition(window, size.x, size.y);
    } else {
        // Borderless over the whole desktop, as at a full-screen start.
        SDL_Rect desktop{0, 0, host::kScreenWidth, host::kScreenHeight};
        SDL_GetDisplayBounds(0, &desktop);
        SDL_SetWindowResizable(window, SDL_FALSE);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, desktop.x, desktop.y);
        SDL_SetWindowSize(window, desktop.w, desktop.h);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    g_windowed = windowed;
    Save();
    UpdateScaling();
}

bool HandleWindowModeKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    if ((sym != SDLK_RETURN && sym != SDLK_KP_ENTER) || (key.keysym.mod & KMOD_ALT) == 0)
        return false;
    // A held combination switches once.
    if (!key.repeat) SetWindowed(GameWindow(), !StartWindowed());
    return true;
}

}  // namespace sdlhost
