#include "platform/build_target.h"

namespace platform {

const char* SystemName() {
#if defined(_WIN32)
    return "windows";
#elif defined(__EMSCRIPTEN__)
    return "web";
#elif defined(__linux__)
    return "linux";
#else
    return "other";
#endif
}

const char* ProcessorName() {
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
    return "i686";
#elif defined(__wasm__)
    return "wasm32";
#elif defined(__aarch64__)
    return "aarch64";
#else
    return "unknown";
#endif
}

}  // namespace platform
