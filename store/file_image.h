#pragma once
// Whole-file reads and writes of the small fixed-size files the game keeps in
// the current directory. Neither reports anything to the player.

#include <cstddef>

// Reads up to `size` bytes from the start of the file over `image`; bytes the
// file does not hold stay as they were. Returns the count read, 0 when the
// file cannot be opened or read.
size_t ReadFileStart(const char* fileName, void* image, size_t size);

// Replaces the file with exactly these bytes. They go to a temporary file
// beside it first, which is flushed to the disk and renamed over the old one
// only when every byte was written; on any failure the temporary file is
// removed and the old file stays as it was. Returns false on failure.
bool ReplaceFile(const char* fileName, const void* image, size_t size);
