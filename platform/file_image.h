#pragma once
// Whole-file reads and writes of the small fixed-size files the game keeps in
// the current directory. Neither reports anything to the player. Each host
// has its own implementation (platform/posix/ on Linux).

#include <cstddef>

namespace platform {

// Reads up to `size` bytes from the start of the file over `image`; bytes the
// file does not hold stay as they were. Returns the count read; 0 when the
// file cannot be opened or read, or is not a regular file (a pipe, device or
// directory of that name is never waited on).
size_t ReadFileStart(const char* name, void* image, size_t size);

// Replaces the file with exactly these bytes. They go to a new temporary
// file beside it first, created under a name of its own (never through an
// existing file or link), flushed to the disk and renamed over the old file
// only when every byte was written; the directory is flushed after the
// rename. On any failure the temporary file is removed and the old file stays
// as it was. Temporary files left by a save that was killed are removed by
// the next one. Returns false on failure.
bool SaveFileImage(const char* name, const void* image, size_t size);

}  // namespace platform
