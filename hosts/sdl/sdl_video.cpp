// The SDL window and presenter: a borderless window over the whole desktop,
// the frame scaled with nearest-neighbour sampling into the rectangle the
// shared letterbox rule fits to the window. Where the host has OpenGL the
// palette is applied on the GPU (gl_presenter); otherwise a 640 x 480
// streaming texture is filled through the palette, row by changed row.

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/host.h"
#include "hosts/frame_changes.h"
#include "hosts/sdl/bmp_file_header.h"
#include "hosts/sdl/gl_presenter.h"
#include "hosts/sdl/present_pacer.h"
#include "hosts/sdl/test_clock.h"
#include "hosts/sdl/shown_picture.h"
#include "hosts/sdl/sdl_video.h"
#include "hosts/sdl/start_problem.h"
#include "hosts/sdl/video_driver_rule.h"
#include "hosts/sdl/window_mode.h"

namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
platform::CpuFrameConverter g_converter(platform::PixelOrder::Argb8888);
sdlhost::ShownPicture g_shown;  // the CPU path's; the GPU path keeps its own
sdlhost::PresentPacer g_pacer(1000000000ull / 60, true);
bool g_leftShowing = false;  // the last frame presented nothing new

bool CreateFrameTexture() {
    g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  host::kScreenWidth, host::kScreenHeight);
    return g_texture != nullptr;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    // Vsync paces the frame loop; a host that cannot give it still gets a
    // picture, paced by the presenter instead.
    const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                               SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED, 0};
    for (Uint32 flags : attempts) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) return renderer;
    }
    return nullptr;
}

// Mouse positions arrive in the window's coordinates; the shared code reads
// them against the frame that fits the window.
void ConfigureScaling() {
    int w = 0, h = 0;
    SDL_GetWindowSize(g_window, &w, &h);
    host::SetWindowArea(w, h);
}

// The renderer's output in pixels, which on a high-density display are
// more than the window's coordinates, and where the frame goes in it.
struct Output {
    int w, h;
    SDL_Rect frame;
};

Output RendererOutput() {
    Output out{0, 0, {0, 0, 0, 0}};
    if (sdlhost::GlPresenterOpen())
        SDL_GL_GetDrawableSize(g_window, &out.w, &out.h);
    else if (SDL_GetRendererOutputSize(g_renderer, &out.w, &out.h) != 0)
        SDL_GetWindowSize(g_window, &out.w, &out.h);
    const host::FrameRect f = host::FitFrame(out.w, out.h);
    out.frame = SDL_Rect{f.x, f.y, f.w, f.h};
    return out;
}

void SetIcon(const uint8_t* dib, size_t size) {
    uint8_t header[sdlhost::kBmpFileHeaderSize];
    if (!dib || !sdlhost::BuildBmpFileHeader(dib, size, header)) return;
    // Once, at start-up: the file image is header and resource in one block.
    uint8_t* file = static_cast<uint8_t*>(std::malloc(sizeof header + size));
    if (!file) return;
    SDL_memcpy(file, header, sizeof header);
    SDL_memcpy(file + sizeof header, dib, size);
    SDL_RWops* rw = SDL_RWFromConstMem(file, static_cast<int>(sizeof header + size));
    SDL_Surface* icon = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
    if (icon) {
        SDL_SetWindowIcon(g_window, icon);
        SDL_FreeSurface(icon);
    }
    std::free(file);
}

void DestroyAll() {
    sdlhost::CloseGlPresenter();
    if (g_texture) SDL_DestroyTexture(g_texture);
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    if (g_window) SDL_DestroyWindow(g_window);
    g_texture = nullptr;
    g_renderer = nullptr;
    g_window = nullptr;
}

}  // namespace

namespace sdlhost {

uint64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

void SleepUntil(uint64_t deadlineNs) {
    const timespec ts{static_cast<time_t>(deadlineNs / 1000000000ull),
                      static_cast<long>(deadlineNs % 1000000000ull)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

SDL_Window* GameWindow() { return g_window; }

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        NoteStartProblem("no usable display: SDL could not start its video", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!VideoDriverAllowed(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        char what[256];
        SDL_snprintf(what, sizeof what,
                     "no usable display: SDL found only its \"%s\" video driver, which shows "
                     "nothing (is there an X11 or Wayland session?); SDL_VIDEODRIVER=%s runs "
                     "the game without a picture",
                     driver ? driver : "?", driver ? driver : "?");
        NoteStartProblem(what, nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    return true;
}

void UpdateScaling() {
    if (g_renderer) ConfigureScaling();
}

void OnPictureEvent(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScaling();
    if (e.event == SDL_WINDOWEVENT_EXPOSED) {
        GlPresenterRedraw();
        g_shown.Lost();
    }
}

void RecreateFrameTexture() {
    GlPresenterForget();
    g_converter.Forget();
    g_shown.Lost();
    if (!g_renderer) return;
    if (g_texture) SDL_DestroyTexture(g_texture);
    CreateFrameTexture();
    ConfigureScaling();
}

}  // namespace sdlhost

namespace host {

int DesktopWidth() {
    SDL_DisplayMode mode;
    if (!sdlhost::InitVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return mode.w;
}

int DesktopHeight() {
    SDL_DisplayMode mode;
    if (!sdlhost::InitVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return mode.h;
}

bool OpenHostWindow(const char* title, const uint8_t* iconBmp, size_t iconSize) {
    if (g_window || !sdlhost::InitVideo()) return false;

    SDL_Rect desktop{0, 0, kScreenWidth, kScreenHeight};
    SDL_GetDisplayBounds(0, &desktop);
    SDL_DisplayMode mode;
    int refreshHz = 60;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        refreshHz = mode.refresh_rate;

    // A borderless window placed over the desktop is full screen by itself,
    // which is all a display without a window manager gives. With a window
    // manager, the full-screen state also puts it above panels and docks; the
    // window already has the desktop's size, so either way the picture and
    // the mouse agree with the real window.
    // A window instead, when the player chose one last time (Alt+Enter).
    const Uint32 flags = SDL_WINDOW_HIDDEN | sdlhost::WindowFlagsForStart();
    const SDL_Rect place = sdlhost::WindowRectForStart(desktop);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A display without OpenGL refuses the window that asks for it.
    g_window =
        SDL_CreateWindow(title, place.x, place.y, place.w, place.h, flags | SDL_WINDOW_OPENGL);
    if (!g_window) g_window = SDL_CreateWindow(title, place.x, place.y, place.w, place.h, flags);
    if (!g_window) {
        sdlhost::NoteStartProblem("SDL could not open the game's window", SDL_GetError());
        return false;
    }

    bool vsync = false;
    if (sdlhost::OpenGlPresenter(g_window)) {
        vsync = sdlhost::GlPresenterWaits();
    } else {
        g_renderer = CreateRenderer(g_window);
        if (!g_renderer || !CreateFrameTexture()) {
            sdlhost::NoteStartProblem("SDL could not draw into the game's window", SDL_GetError());
            DestroyAll();
            return false;
        }
        SDL_RendererInfo info;
        vsync = SDL_GetRendererInfo(g_renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    g_pacer = sdlhost::PresentPacer(
        1000000000ull / static_cast<uint64_t>(refreshHz) / sdlhost::TestClockRate(), vsync);
    ConfigureScaling();

    SetIcon(iconBmp, iconSize);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    return true;
}

void ShowHostWindow() {
    if (!g_window) return;
    SDL_ShowWindow(g_window);
    SDL_RaiseWindow(g_window);
}

void CloseHostWindow() {
    if (!g_window) return;
    SDL_StopTextInput();
    DestroyAll();
}

// The game draws its own crosshair and pointer; the system cursor stays
// hidden over the window whatever the game asks.
void SetCursorVisible(bool) { SDL_ShowCursor(SDL_DISABLE); }

void Present(const uint8_t* pixels, int pitch, const Rgb palette[256]) {
    g_leftShowing = false;
    if (!pixels || !palette) return;
    const Output out = RendererOutput();
    if (sdlhost::GlPresenterOpen()) {
        g_leftShowing = !sdlhost::GlPresent(pixels, pitch, palette, out.frame, out.w, out.h);
        return;
    }
    if (!g_renderer) return;
    if (!g_texture) {
        if (!CreateFrameTexture()) return;
        g_converter.Forget();
        g_shown.Lost();
    }

    // Only the rows that changed are converted and uploaded; an unchanged
    // frame with the same palette uploads nothing and, where it goes into
    // the same place, is not drawn again either.
    const platform::RowSpan rows = g_converter.Convert(pixels, pitch, palette);
    if (!rows.Empty()) {
        const SDL_Rect area{0, rows.first, kScreenWidth, rows.end - rows.first};
        if (SDL_UpdateTexture(g_texture, &area, g_converter.Pixels() + rows.first * kScreenWidth,
                              platform::CpuFrameConverter::kPitchBytes) != 0)
            g_converter.Forget();
    }
    if (!g_shown.NeedsDraw(!rows.Empty(), out.frame, out.w, out.h)) {
        g_leftShowing = true;
        return;
    }
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    SDL_RenderCopy(g_renderer, g_texture, nullptr, &out.frame);
    SDL_RenderPresent(g_renderer);
    g_shown.Drew(out.frame, out.w, out.h);
}

// A renderer with vsync already waited inside the present; the pacer only
// steps in where presenting does not wait, or where nothing was presented.
void PaceFrame() {
    sdlhost::TestClockFrameRan();
    if (!g_renderer && !sdlhost::GlPresenterOpen()) return;
    const uint64_t nowNs = sdlhost::MonotonicNs();
    const uint64_t wakeNs =
        g_leftShowing ? g_pacer.AfterSkippedPresent(nowNs) : g_pacer.AfterPresent(nowNs);
    g_leftShowing = false;
    if (wakeNs) {
        if (!sdlhost::WaitForFrameTime(wakeNs, sdlhost::MonotonicNs)) sdlhost::SleepUntil(wakeNs);
    }
}

}  // namespace host
