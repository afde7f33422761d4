#pragma once
// What this build was made for, as a recording's build line names it.

#include <cstddef>

namespace platform {

// Every name SystemName and ProcessorName may give, on any build.
constexpr size_t kSystemNameCount = 4;
constexpr size_t kProcessorNameCount = 5;
extern const char* const kSystemNames[kSystemNameCount];
extern const char* const kProcessorNames[kProcessorNameCount];

// The operating system: "windows", "web", "linux" or "other".
const char* SystemName();
// The processor: "x86_64", "i686", "wasm32", "aarch64" or "unknown".
const char* ProcessorName();

}  // namespace platform
