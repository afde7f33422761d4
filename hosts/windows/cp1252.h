#pragma once
// The game's text is single bytes of the Windows-1252 code page: typed
// characters arrive from Windows as UTF-16 and go to the game as such
// bytes; the game's captions and message texts go back as UTF-16. Plain
// code without the system's headers, so it is tested on every build.

#include <cstddef>
#include <cstdint>

namespace winhost {

// Typed characters without a byte of their own become this one (an
// inverted question mark), which the game's name filter ignores.
constexpr uint8_t kUnmappedByte = 0xBF;

// The byte for a Unicode code point; kUnmappedByte where 1252 has none.
uint8_t Cp1252FromCodePoint(uint32_t codePoint);

// The UTF-16 unit of a byte (1252 has none above U+FFFF). The five bytes
// 1252 leaves undefined keep their own value, as Windows maps them.
char16_t Utf16FromCp1252(uint8_t byte);

// Converts the zero-terminated `bytes` into `out` (at most `capacity` units
// with the terminating zero, cut short where it does not fit). Returns the
// number of units written before the zero.
size_t Cp1252ToUtf16(const char* bytes, char16_t* out, size_t capacity);

// Turns WM_CHAR units into typed bytes: a surrogate pair is one character.
class TypedUnits {
public:
    // Returns true and sets `byte` when the unit completes a character.
    bool Take(char16_t unit, uint8_t* byte);

private:
    char16_t pendingHigh_ = 0;
};

}  // namespace winhost
