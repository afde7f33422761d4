// The SDL back end's clock, message boxes and debugger output.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/host.h"
#include "hosts/sdl/sdl_video.h"
#include "hosts/sdl/start_problem.h"
#include "hosts/sdl/test_clock.h"

namespace host {

// Milliseconds since boot (suspended time included, as on Win32), so the
// first reading is large and every game clock fires in the first frame;
// a test may ask for its own clock (hosts/sdl/test_clock.h).
uint32_t Ticks() {
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return sdlhost::TestClockMs(static_cast<uint32_t>(ms));
}

void ShowMessageBox(const char* caption, const char* text) {
    // Boxes come only during start-up; one that ends it is the reason.
    char reason[256];
    std::snprintf(reason, sizeof reason, "%s: %s", caption, text);
    sdlhost::NoteStartProblem(reason, nullptr);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text,
                                 sdlhost::GameWindow()) == 0)
        return;
    // No display to show it on: the text still reaches someone, and the
    // caller goes on as if OK was pressed.
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

void DebugOutput(const char* text) {
    const size_t length = std::strlen(text);
    const bool ends = length > 0 && text[length - 1] == '\n';
    std::fprintf(stderr, "zorva debug: %s%s", text, ends ? "" : "\n");
}

}  // namespace host
