/*
 * Keeps small named files in a static table that lasts as long as the process. Saves and reads
 * share one lookup by exact, case-sensitive name. The in-use flag is separate from the table:
 * callers test it to choose this store, and nothing here checks it.
 */
#include "platform/files/memory_files.h"

#include <cstring>

namespace platform {
namespace {

struct MemoryFileSlot {
    bool used;
    char name[kMemoryFileNameBytes];
    size_t size;
    unsigned char bytes[kMemoryFileBytes];
};

bool g_inUse = false;
MemoryFileSlot g_slots[kMemoryFileSlots];

MemoryFileSlot* Find(const char* name) {
    if (!name) return nullptr;
    for (MemoryFileSlot& slot : g_slots)
        if (slot.used && std::strcmp(slot.name, name) == 0) return &slot;
    return nullptr;
}

}  // namespace

void UseMemoryFiles() { g_inUse = true; }
bool MemoryFilesInUse() { return g_inUse; }

size_t ReadMemoryFile(const char* name, void* image, size_t size) {
    const MemoryFileSlot* slot = Find(name);
    if (!slot || !image) return 0;
    const size_t n = size < slot->size ? size : slot->size;
    std::memcpy(image, slot->bytes, n);
    return n;
}

bool SaveMemoryFile(const char* name, const void* image, size_t size) {
    if (!name || !*name || std::strlen(name) >= kMemoryFileNameBytes) return false;
    if (size > kMemoryFileBytes || (size > 0 && !image)) return false;
    MemoryFileSlot* slot = Find(name);
    // Skipped when the name already has a slot, so no name takes up two. Otherwise the first
    // unused slot is taken, and it stays with that name from then on.
    for (int i = 0; !slot && i < kMemoryFileSlots; ++i)
        if (!g_slots[i].used) slot = &g_slots[i];
    if (!slot) return false;
    slot->used = true;
    std::strcpy(slot->name, name);
    if (size > 0) std::memcpy(slot->bytes, image, size);
    slot->size = size;
    return true;
}

}  // namespace platform
