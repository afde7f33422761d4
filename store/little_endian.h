/*
 * Converts a 32-bit integer to and from four bytes, lowest byte first; the two functions undo each
 * other, and the caller provides four bytes.
 */
#pragma once
// The files store their integers little-endian, whatever the host's order.

#include <cstdint>

inline void PutInt32LE(uint8_t* out, int32_t value) {
    // Shifted as unsigned: -2 goes out as FE FF FF FF.
    const uint32_t v = static_cast<uint32_t>(value);
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v >> 16);
    out[3] = static_cast<uint8_t>(v >> 24);
}

inline int32_t GetInt32LE(const uint8_t* in) {
    const uint32_t v = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
                       static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
    return static_cast<int32_t>(v);
}
