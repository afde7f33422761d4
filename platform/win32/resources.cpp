// Finding resources by name: the compiled-in table first (less the names a
// test run hid), then files of the current directory.

#include <cstdlib>
#include <cstring>

#include "platform/win32/embedded_table.h"
#include "platform/host.h"
#include "platform/win32/resources.h"

namespace platform {
namespace {

constexpr int kMaxNames = 32;
constexpr int kMaxNameLength = 32;
constexpr size_t kBitmapFileHeaderSize = 14;
constexpr size_t kFirstReadSize = 64u << 10;

struct NameList {
    char names[kMaxNames][kMaxNameLength];
    int count;

    bool Contains(const char* name) const {
        for (int i = 0; i < count; ++i)
            if (std::strcmp(names[i], name) == 0) return true;
        return false;
    }
    int Add(const char* name) {
        if (count == kMaxNames || std::strlen(name) >= kMaxNameLength) return -1;
        std::strcpy(names[count], name);
        return count++;
    }
};

NameList g_hidden{};
const EmbeddedResource* g_table = nullptr;

struct LoadedFile {
    uint8_t* data;
    size_t size;
};
NameList g_fileNames{};
LoadedFile g_files[kMaxNames];

// The whole file into a new block, or null when it cannot be read, is empty,
// is not a regular file or holds more than maxSize bytes. The file is read
// from its start into a block that doubles until the file fits; only the
// last, complete read counts.
uint8_t* ReadWholeFile(const char* name, size_t maxSize, size_t* length) {
    size_t capacity = kFirstReadSize;
    for (;;) {
        if (capacity > maxSize) capacity = maxSize + 1;
        uint8_t* data = static_cast<uint8_t*>(std::malloc(capacity));
        if (!data) return nullptr;
        const size_t n = host::ReadFileStart(name, data, capacity);
        if (n < capacity) {
            if (n == 0) {
                std::free(data);
                return nullptr;
            }
            *length = n;
            return data;
        }
        std::free(data);
        if (capacity > maxSize) return nullptr;
        capacity *= 2;
    }
}

}  // namespace

bool FindEmbeddedResource(const char* name, ResourceType type, ResourceBytes* out) {
    if (!name || g_hidden.Contains(name)) return false;
    for (const EmbeddedResource* r = g_table ? g_table : kEmbeddedResources; r->name; ++r) {
        if (r->type != type || std::strcmp(r->name, name) != 0) continue;
        const uint8_t* begin = r->begin;
        size_t size = static_cast<size_t>(r->end - r->begin);
        // Pictures are kept as .bmp files; a bitmap resource starts at the
        // info header.
        if (type == ResourceType::Bitmap) {
            if (size < kBitmapFileHeaderSize) return false;
            begin += kBitmapFileHeaderSize;
            size -= kBitmapFileHeaderSize;
        }
        if (out) *out = ResourceBytes{begin, size};
        return true;
    }
    return false;
}

void UseEmbeddedTable(const EmbeddedResource* table) { g_table = table; }

void ForgetFileResources() {
    for (int i = 0; i < g_fileNames.count; ++i) std::free(g_files[i].data);
    g_fileNames.count = 0;
}

void HideResource(const char* name) {
    if (name && !g_hidden.Contains(name)) g_hidden.Add(name);
}

bool FindFileResource(const char* name, size_t maxSize, ResourceBytes* out) {
    if (!name || !*name) return false;
    for (int i = 0; i < g_fileNames.count; ++i) {
        if (std::strcmp(g_fileNames.names[i], name) == 0) {
            if (g_files[i].size > maxSize) return false;
            if (out) *out = ResourceBytes{g_files[i].data, g_files[i].size};
            return true;
        }
    }
    size_t length = 0;
    uint8_t* data = ReadWholeFile(name, maxSize, &length);
    if (!data) return false;
    const int slot = g_fileNames.Add(name);
    if (slot < 0) {
        std::free(data);
        return false;
    }
    g_files[slot] = LoadedFile{data, length};
    if (out) *out = ResourceBytes{data, length};
    return true;
}

}  // namespace platform
