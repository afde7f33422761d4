// The wide keyed copies against the pixel rule itself: every width from 0 to
// 40 (the 16- and 8-byte steps, their overlapping last step and the byte
// tail), odd offsets and pitches, single keys and key ranges. Bytes around
// the rectangle must stay as they were.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/ddraw/keyed_copy.h"

namespace {

using CopyFn = void (*)(const keyed_copy::Rect&, uint32_t, uint32_t);

struct Key {
    uint32_t low, high;
};

// Single values at both ends and inside, ranges, one over everything, one
// reaching past 255, and keys that hide nothing.
const Key kKeys[] = {{0, 0},     {255, 255}, {17, 17},   {10, 20}, {0, 255},
                     {200, 300}, {20, 10},   {256, 256}, {1, 0}};

constexpr int kPitch = 67;
constexpr int kRows = 5;
constexpr int kFrom = 3;  // the rectangle's left column in both buffers

// Source bytes with the key's values often: every third byte is one of them.
std::vector<uint8_t> Source(const Key& key, uint32_t seed) {
    std::vector<uint8_t> s(kPitch * kRows);
    for (size_t i = 0; i < s.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t r = seed >> 16;
        s[i] = static_cast<uint8_t>(r % 3 == 0 ? key.low + r % 4 : r);
    }
    return s;
}

void Check(CopyFn copy, const char* name) {
    for (const Key& key : kKeys) {
        for (size_t width = 0; width <= 40; ++width) {
            const std::vector<uint8_t> from = Source(key, static_cast<uint32_t>(width) + 7);
            std::vector<uint8_t> to(kPitch * (kRows + 1));
            for (size_t i = 0; i < to.size(); ++i) to[i] = static_cast<uint8_t>(i * 7 + 1);
            std::vector<uint8_t> expected = to;
            for (int y = 0; y < kRows - 1; ++y) {
                for (size_t x = 0; x < width; ++x) {
                    const uint8_t p = from[y * kPitch + kFrom + x];
                    if (p < key.low || p > key.high) expected[(y + 1) * kPitch + kFrom + x] = p;
                }
            }
            copy(keyed_copy::Rect{to.data() + kPitch + kFrom, kPitch, from.data() + kFrom, kPitch,
                                  width, kRows - 1},
                 key.low, key.high);
            ASSERT_EQ(to, expected)
                << name << ": key " << key.low << ".." << key.high << ", width " << width;
        }
    }
}

TEST(KeyedCopy, PortableCopyMatchesThePixelRule) {
    Check(keyed_copy::CopyKeyedPortable, "portable");
}

#if defined(__SSE2__)
TEST(KeyedCopy, Sse2CopyMatchesThePixelRule) { Check(keyed_copy::CopyKeyedSse2, "sse2"); }
#endif

TEST(KeyedCopy, CopyInUseMatchesThePixelRule) { Check(keyed_copy::CopyKeyed, "in use"); }

TEST(KeyedCopy, BytewiseCopyMatchesThePixelRule) {
    Check(keyed_copy::CopyKeyedBytewise, "bytewise");
}

}  // namespace
