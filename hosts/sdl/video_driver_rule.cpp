/*
 * Accepts a driver unless it is on a short list of invisible ones, which must then appear in the
 * request; names compare without regard to case.
 */
#include "hosts/sdl/video_driver_rule.h"

#include <strings.h>

#include <cstring>

namespace sdlhost {
namespace {

bool Invisible(const char* driver) {
    return strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0 ||
           strcasecmp(driver, "evdev") == 0;
}

bool Named(const char* driver, const char* list) {
    const size_t length = std::strlen(driver);
    for (const char* p = list; *p;) {
        const char* end = std::strchr(p, ',');
        const size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // Without the length test a prefix would match: "off" in the list would pass for
        // "offscreen".
        if (n == length && strncasecmp(p, driver, n) == 0) return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

}  // namespace

bool VideoDriverAllowed(const char* driver, const char* requested) {
    if (!driver) return false;
    if (!Invisible(driver)) return true;
    return requested && Named(driver, requested);
}

}  // namespace sdlhost
