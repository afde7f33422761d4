/*
 * Converts between Windows-1252 bytes and UTF-16 through one table for 0x80 to 0x9F; other bytes
 * equal their code points. TypedUnits carries a high surrogate between calls, so units must arrive
 * in order.
 */
#include "hosts/windows/cp1252.h"

namespace winhost {
namespace {

// Bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

uint8_t Cp1252FromCodePoint(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<uint8_t>(codePoint);
    // The table index is the offset from 0x80: 0x0160 sits at index 10 and gives 0x8A.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
    return kUnmappedByte;
}

char16_t Utf16FromCp1252(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
}

size_t Cp1252ToUtf16(const char* bytes, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return 0;
    size_t n = 0;
    if (bytes) {
        // One unit stays reserved for the zero, so capacity 4 takes at most three characters; null
        // bytes give an empty string.
        for (; bytes[n] && n + 1 < capacity; ++n)
            out[n] = Utf16FromCp1252(static_cast<uint8_t>(bytes[n]));
    }
    out[n] = 0;
    return n;
}

bool TypedUnits::Take(char16_t unit, uint8_t* byte) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        pendingHigh_ = unit;  // the low half follows
        return false;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        const bool paired = pendingHigh_ != 0;
        pendingHigh_ = 0;
        if (!paired) return false;  // a stray low half is no character
        *byte = kUnmappedByte;      // nothing above U+FFFF is in 1252
        return true;
    }
    // An ordinary unit drops a waiting high half, so a later low half cannot pair across it.
    pendingHigh_ = 0;
    *byte = Cp1252FromCodePoint(unit);
    return true;
}

}  // namespace winhost
