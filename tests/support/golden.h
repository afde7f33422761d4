#pragma once
// Pinned results: 64-bit FNV-1a hashes of what a driver run produced (its
// JSON output, its mixed sound, the indices and the palette of its shot
// frames), kept as "name value" lines in tests/driver/golden.txt.
//
// CheckGolden compares a group of values (every name starting with
// "GROUP.") with the file and fails with the actual value beside the
// expected one. With ZORVA_UPDATE_GOLDEN=1 in the environment it writes the
// group's actual values into the file instead (run those tests one at a
// time: ctest -j1 -R Golden).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "tests/support/picture.h"

// FNV-1a, 64 bits: offset basis 0xcbf29ce484222325, prime 0x100000001b3,
// each byte XORed in before the multiplication. `hash` continues an
// earlier hash over more bytes.
constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
uint64_t Fnv1a64(const void* data, size_t size, uint64_t hash = kFnvOffsetBasis);
uint64_t Fnv1a64(const std::string& bytes, uint64_t hash = kFnvOffsetBasis);

// Sixteen lower-case hex digits.
std::string Hex64(uint64_t value);

// The hash of a picture's indices (top row first, no padding) and of its
// palette (256 times red, green, blue).
uint64_t IndicesHash(const Picture& picture, uint64_t hash = kFnvOffsetBasis);
uint64_t PaletteHash(const Picture& picture, uint64_t hash = kFnvOffsetBasis);

// The pinned values file in the source tree.
std::string GoldenPath();

// Checks (or, when updating, stores) every value of `group`; `actual` maps
// names below the group ("json", "s_menu.indices") to their values. A name
// of the group in the file that the run no longer produces fails too.
void CheckGolden(const std::string& group, const std::map<std::string, std::string>& actual);
