#pragma once
// The game's own small files (highscores, options), read whole at start-up
// and saved whole. Both go into a recording of the session when one runs,
// so that a replay starts from the same files and can check what the game
// wrote.

#include <cstddef>

// Reads up to `size` bytes from the start of the file over `image`; bytes
// the file does not hold stay as they were. Returns the count read, 0 when
// the file is missing or cannot be read.
size_t ReadGameFile(const char* fileName, void* image, size_t size);

// Replaces the file with exactly these bytes, never leaving a torn file.
// False on failure; the old file then stays as it was.
bool SaveGameFile(const char* fileName, const void* image, size_t size);
