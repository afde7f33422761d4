#pragma once
// The game's files held in memory instead of on the disk: the headless
// driver's replays lay out the recorded start-up files here and compare the
// saved ones from here, so that a replay touches no disk and leaves nothing
// behind when it is killed. Once turned on, every host's ReadFileStart and
// SaveFileImage (platform/host.h) serve the store and never the disk, for
// the rest of the process. Fixed room: nothing is allocated.

#include <cstddef>

namespace platform {

// Files the store holds, and the size of each at most (the game's files are
// far smaller; a recording holds none larger).
constexpr int kMemoryFileSlots = 4;
constexpr size_t kMemoryFileBytes = 4096;
constexpr size_t kMemoryFileNameBytes = 64;

void UseMemoryFiles();
bool MemoryFilesInUse();

// Reads up to `size` bytes of the file; bytes it does not hold stay as they
// were. The count read, 0 when there is no such file.
size_t ReadMemoryFile(const char* name, void* image, size_t size);
// Replaces the file with exactly these bytes; false when the name or the
// bytes do not fit, or every slot holds another file.
bool SaveMemoryFile(const char* name, const void* image, size_t size);

}  // namespace platform
