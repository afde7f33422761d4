#pragma once
// Writing JSON text: the headless driver prints one object a line.

#include <cstdio>

namespace platform {

// Writes s as a JSON string, quotes included. Bytes above 127 are written
// as \u00XX escapes of their byte value, so any name stays valid JSON.
void WriteJsonString(std::FILE* out, const char* s);

}  // namespace platform
