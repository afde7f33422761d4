#pragma once
// Typed text arrives from the host as UTF-8; the game reads one byte per
// character. ASCII stays as it is; any other character becomes one byte
// above 127 (its Latin-1 code where it has one, else an inverted question
// mark), which the game's name filter ignores.

#include <cstddef>
#include <cstdint>

namespace sdlhost {

constexpr uint8_t kUnmappedCharacter = 0xBF;

// Decodes the zero-terminated `utf8` into at most `capacity` bytes, one per
// character; a malformed sequence counts as one unmapped character per byte
// that cannot start a character. Returns the number of bytes written.
size_t Utf8ToGameBytes(const char* utf8, uint8_t* out, size_t capacity);

}  // namespace sdlhost
