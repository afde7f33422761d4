#include "gfx/ddraw/keyed_copy.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace keyed_copy {

namespace {

// The key as bytes: a key starting above 255, or one whose ends are
// swapped, hides nothing; one ending above 255 hides up to 255.
struct ByteKey {
    bool hidesAny;
    uint8_t low;
    uint8_t high;
};

ByteKey ToByteKey(uint32_t low, uint32_t high) {
    if (low > high || low > 255) return ByteKey{false, 0, 0};
    return ByteKey{true, static_cast<uint8_t>(low), static_cast<uint8_t>(high > 255 ? 255 : high)};
}

void CopyPlain(const Rect& r) {
    for (size_t row = 0; row < r.height; ++row)
        std::memcpy(r.to + static_cast<ptrdiff_t>(row) * r.toPitch,
                    r.from + static_cast<ptrdiff_t>(row) * r.fromPitch, r.width);
}

// A pixel inside [low, high]: (p - low) as a byte is at most high - low.
void RowBytewise(uint8_t* to, const uint8_t* from, size_t n, uint8_t low, uint8_t span) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t p = from[i];
        to[i] = static_cast<uint8_t>(p - low) <= span ? to[i] : p;
    }
}

constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kOnes = 0x0101010101010101ull;

// 8 pixels against one key value: 0xFF in each byte equal to the key. The
// zero-byte test is exact (no borrow runs between bytes).
inline uint64_t HideMask8(uint64_t pixels, uint64_t keys) {
    const uint64_t x = pixels ^ keys;
    const uint64_t zeroHigh = ~(((x & kLow7) + kLow7) | x | kLow7);
    return (zeroHigh >> 7) * 0xFF;
}

inline void Blend8(uint8_t* to, const uint8_t* from, uint64_t keys) {
    uint64_t s, d;
    std::memcpy(&s, from, 8);
    std::memcpy(&d, to, 8);
    const uint64_t hide = HideMask8(s, keys);
    const uint64_t out = (d & hide) | (s & ~hide);
    std::memcpy(to, &out, 8);
}

// One key value, 8 bytes at a time. A row's last 8 bytes are blended again
// where the width is no multiple of 8: blending is idempotent, since the
// source is never the target.
void RowSingleKey8(uint8_t* to, const uint8_t* from, size_t n, uint8_t key) {
    if (n < 8) {
        RowBytewise(to, from, n, key, 0);
        return;
    }
    const uint64_t keys = kOnes * key;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) Blend8(to + i, from + i, keys);
    if (i < n) Blend8(to + n - 8, from + n - 8, keys);
}

}  // namespace

void CopyKeyedBytewise(const Rect& r, uint32_t low, uint32_t high) {
    for (size_t row = 0; row < r.height; ++row) {
        const uint8_t* from = r.from + static_cast<ptrdiff_t>(row) * r.fromPitch;
        uint8_t* to = r.to + static_cast<ptrdiff_t>(row) * r.toPitch;
        for (size_t i = 0; i < r.width; ++i)
            if (from[i] < low || from[i] > high) to[i] = from[i];
    }
}

void CopyKeyedPortable(const Rect& r, uint32_t low, uint32_t high) {
    const ByteKey key = ToByteKey(low, high);
    if (!key.hidesAny) return CopyPlain(r);
    for (size_t row = 0; row < r.height; ++row) {
        const uint8_t* from = r.from + static_cast<ptrdiff_t>(row) * r.fromPitch;
        uint8_t* to = r.to + static_cast<ptrdiff_t>(row) * r.toPitch;
        if (key.low == key.high)
            RowSingleKey8(to, from, r.width, key.low);
        else
            RowBytewise(to, from, r.width, key.low, static_cast<uint8_t>(key.high - key.low));
    }
}

#if defined(__SSE2__)

namespace {

// Source pixels inside the key keep the target's byte.
struct EqualKey {
    __m128i key;
    __m128i Hides(__m128i s) const { return _mm_cmpeq_epi8(s, key); }
};

// p >= low and p <= high, unsigned: both saturated differences are zero.
struct RangeKey {
    __m128i low, high;
    __m128i Hides(__m128i s) const {
        const __m128i zero = _mm_setzero_si128();
        return _mm_and_si128(_mm_cmpeq_epi8(_mm_subs_epu8(low, s), zero),
                             _mm_cmpeq_epi8(_mm_subs_epu8(s, high), zero));
    }
};

template <typename Key>
inline void Blend16(uint8_t* to, const uint8_t* from, const Key& key) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const __m128i hide = key.Hides(s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_or_si128(_mm_and_si128(hide, d), _mm_andnot_si128(hide, s)));
}

// 16 bytes at a time; the last 16 again where the width is no multiple of
// 16 (idempotent, as above); rows narrower than 16 go 8 bytes at a time.
template <typename Key>
void CopyRows16(const Rect& r, const Key& key, const ByteKey& bytes) {
    for (size_t row = 0; row < r.height; ++row) {
        const uint8_t* from = r.from + static_cast<ptrdiff_t>(row) * r.fromPitch;
        uint8_t* to = r.to + static_cast<ptrdiff_t>(row) * r.toPitch;
        const size_t n = r.width;
        if (n < 16) {
            if (bytes.low == bytes.high)
                RowSingleKey8(to, from, n, bytes.low);
            else
                RowBytewise(to, from, n, bytes.low, static_cast<uint8_t>(bytes.high - bytes.low));
            continue;
        }
        size_t i = 0;
        for (; i + 16 <= n; i += 16) Blend16(to + i, from + i, key);
        if (i < n) Blend16(to + n - 16, from + n - 16, key);
    }
}

}  // namespace

void CopyKeyedSse2(const Rect& r, uint32_t low, uint32_t high) {
    const ByteKey key = ToByteKey(low, high);
    if (!key.hidesAny) return CopyPlain(r);
    if (key.low == key.high)
        return CopyRows16(r, EqualKey{_mm_set1_epi8(static_cast<char>(key.low))}, key);
    CopyRows16(r,
               RangeKey{_mm_set1_epi8(static_cast<char>(key.low)),
                        _mm_set1_epi8(static_cast<char>(key.high))},
               key);
}

#endif

void CopyKeyed(const Rect& r, uint32_t low, uint32_t high) {
#if defined(__SSE2__) && !defined(ZORVA_PORTABLE_PIXELS)
    CopyKeyedSse2(r, low, high);
#else
    CopyKeyedPortable(r, low, high);
#endif
}

}  // namespace keyed_copy
