#pragma once
// The board's one digest: a recording's and a game's identity on the
// board, and the tags of the browser build's files.

#include <string>

namespace board {

// The SHA-256 of the bytes, as 64 lowercase hex digits.
std::string Sha256Hex(const std::string& bytes);

}  // namespace board
