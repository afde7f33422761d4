#include "hosts/sdl/text_bytes.h"

namespace sdlhost {
namespace {

// Length of the sequence a lead byte starts, 0 when it cannot start one.
int SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace

size_t Utf8ToGameBytes(const char* utf8, uint8_t* out, size_t capacity) {
    if (!utf8 || !out) return 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(utf8);
    size_t written = 0;
    while (*p && written < capacity) {
        const int length = SequenceLength(*p);
        if (length == 1) {
            out[written++] = *p++;
            continue;
        }
        if (length == 0) {  // stray continuation byte or invalid lead
            out[written++] = kUnmappedCharacter;
            ++p;
            continue;
        }
        uint32_t code = *p & (0xFFu >> (length + 1));
        int taken = 1;
        while (taken < length && IsContinuation(p[taken])) {
            code = (code << 6) | (p[taken] & 0x3Fu);
            ++taken;
        }
        // A cut-off sequence is one bad character; the byte that cut it off
        // starts the next one (the terminating zero ends the loop). Only
        // two-byte sequences can hold a Latin-1 character: a longer one that
        // decodes below 0x100 is an overlong form and stays unmapped.
        const bool latin1 = taken == length && length == 2 && code <= 0xFF;
        out[written++] = latin1 ? static_cast<uint8_t>(code) : kUnmappedCharacter;
        p += taken;
    }
    return written;
}

}  // namespace sdlhost
