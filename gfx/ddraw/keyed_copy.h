#pragma once
// The rectangle copies behind BltFast: plain, and colour-keyed (source
// pixels inside the key's range leave the target as it was). The keyed copy
// works 16 bytes at a time with SSE2 where the compiler offers it, 8 bytes
// at a time in a plain word-wide form elsewhere; both give exactly the
// bytes of the one-pixel-at-a-time copy.

#include <cstddef>
#include <cstdint>

namespace keyed_copy {

// A rectangle of `width` x `height` bytes; pitches are in bytes.
struct Rect {
    uint8_t* to;
    ptrdiff_t toPitch;
    const uint8_t* from;
    ptrdiff_t fromPitch;
    size_t width;
    size_t height;
};

// Copies the rectangle, skipping source pixels p with low <= p <= high.
// Source and target must not overlap (see CopyKeyedBytewise).
void CopyKeyed(const Rect& r, uint32_t low, uint32_t high);

// One pixel at a time, front to back, row by row: the copy for a surface
// copied onto itself, where a pixel written may be read again.
void CopyKeyedBytewise(const Rect& r, uint32_t low, uint32_t high);

// The two wide forms, for tests that hold them against the bytewise copy.
void CopyKeyedPortable(const Rect& r, uint32_t low, uint32_t high);
#if defined(__SSE2__)
void CopyKeyedSse2(const Rect& r, uint32_t low, uint32_t high);
#endif

}  // namespace keyed_copy
