#pragma once
// Packing an answer, and unpacking a gzip body within a bound: the output stops at `maxBytes`, so
// a small body that would unpack to gigabytes (a gzip bomb) costs at most
// that much memory and time.

#include <cstddef>
#include <string>

namespace board {

enum class GunzipResult { Ok, Bad, TooLarge };

GunzipResult Gunzip(const std::string& packed, size_t maxBytes, std::string* out);

bool LooksGzipped(const std::string& body);

// The bytes packed as one gzip member, for answers sent gzip-encoded.
std::string Gzip(const std::string& bytes);

}  // namespace board
