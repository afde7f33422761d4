/*
 * Picks one system name and one processor name by the compiler's predefined macros, so both are
 * fixed when the program is built.
 */
#include "platform/build_target.h"

namespace platform {

// The functions below return entries by fixed index, so a reordered table needs those indices
// changed too.
const char* const kSystemNames[kSystemNameCount] = {"windows", "web", "linux", "other"};
const char* const kProcessorNames[kProcessorNameCount] = {"x86_64", "i686", "wasm32", "aarch64",
                                                          "unknown"};

const char* SystemName() {
#if defined(_WIN32)
    return kSystemNames[0];
#elif defined(__EMSCRIPTEN__)
    return kSystemNames[1];
#elif defined(__linux__)
    return kSystemNames[2];
#else
    return kSystemNames[3];
#endif
}

// Each test pairs the GCC and Clang macro with Microsoft's where both exist.
const char* ProcessorName() {
#if defined(__x86_64__) || defined(_M_X64)
    return kProcessorNames[0];
#elif defined(__i386__) || defined(_M_IX86)
    return kProcessorNames[1];
#elif defined(__wasm__)
    return kProcessorNames[2];
#elif defined(__aarch64__)
    return kProcessorNames[3];
#else
    return kProcessorNames[4];
#endif
}

}  // namespace platform
