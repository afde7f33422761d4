#pragma once
// Writing JSON text for the headless output: one object a line on stdout.

#include <cstdio>

namespace headless {

// Writes s as a JSON string, quotes included. Bytes above 127 are written
// as \u00XX escapes of their byte value, so any name stays valid JSON.
void WriteJsonString(std::FILE* out, const char* s);

}  // namespace headless
