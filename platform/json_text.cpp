/*
 * Writes a C string to a stream as quoted JSON, byte by byte.
 */
#include "platform/json_text.h"

namespace platform {

void WriteJsonString(std::FILE* out, const char* s) {
    std::fputc('"', out);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); p && *p; ++p) {
        const unsigned char c = *p;
        if (c == '"' || c == '\\') {
            std::fputc('\\', out);
            std::fputc(c, out);
        } else if (c == '\n') {
            std::fputs("\\n", out);
        } else if (c < 0x20 || c >= 0x7F) {
            std::fprintf(out, "\\u%04x", c);
        } else {
            std::fputc(c, out);
        }
    }
    std::fputc('"', out);
}

}  // namespace platform
