#pragma once
// What this build was made for, as a recording's build line names it.

namespace platform {

// The operating system: "windows", "web", "linux" or "other".
const char* SystemName();
// The processor: "x86_64", "i686", "wasm32", "aarch64" or "unknown".
const char* ProcessorName();

}  // namespace platform
