// Finding resources by name: the compiled-in table first (less the names a
// test run hid), then files of the current directory.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/embedded_table.h"
#include "platform/resources.h"

namespace platform {
namespace {

constexpr int kMaxNames = 32;
constexpr int kMaxNameLength = 32;
constexpr size_t kBitmapFileHeaderSize = 14;

// A fixed list of names. Add returns the index of the new entry, or -1 when 32 are held or the
// name exceeds 31 characters, as the terminator needs a byte. It does not look for duplicates;
// callers search first.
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

struct LoadedFile {
    uint8_t* data;
    size_t size;
};
// Both arrays share their index: names[i] belongs to g_files[i]. Entries are never dropped or
// freed, so pointers handed out by FindFileResource stay valid.
NameList g_fileNames{};
LoadedFile g_files[kMaxNames];

}  // namespace

bool FindEmbeddedResource(const char* name, ResourceType type, ResourceBytes* out) {
    if (!name || g_hidden.Contains(name)) return false;
    // The table ends at an entry with a null name.
    for (const EmbeddedResource* r = kEmbeddedResources; r->name; ++r) {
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
        // The result points into the table's own bytes, nothing is copied. A null `out` just asks
        // whether the resource exists.
        if (out) *out = ResourceBytes{begin, size};
        return true;
    }
    return false;
}

// Hides the exact name for every resource type, in the embedded table only; FindFileResource does
// not consult this list.
void HideResource(const char* name) {
    if (name && !g_hidden.Contains(name)) g_hidden.Add(name);
}

bool FindFileResource(const char* name, size_t maxSize, ResourceBytes* out) {
    if (!name || !*name) return false;
    for (int i = 0; i < g_fileNames.count; ++i) {
        if (std::strcmp(g_fileNames.names[i], name) == 0) {
            // The limit is the caller's, so a file of 5000 bytes loaded earlier under a larger
            // limit is still refused to a caller allowing 4096.
            if (g_files[i].size > maxSize) return false;
            if (out) *out = ResourceBytes{g_files[i].data, g_files[i].size};
            return true;
        }
    }
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(file) : -1;
    ok = ok && length >= 0 && static_cast<unsigned long>(length) <= maxSize &&
         std::fseek(file, 0, SEEK_SET) == 0;
    uint8_t* data = nullptr;
    if (ok) {
        // An empty file still gets one byte, because malloc(0) may return null and would look like
        // a failure.
        data = static_cast<uint8_t*>(std::malloc(length > 0 ? static_cast<size_t>(length) : 1));
        ok = data && std::fread(data, 1, static_cast<size_t>(length), file) ==
                         static_cast<size_t>(length);
    }
    std::fclose(file);
    if (!ok) {
        std::free(data);
        return false;
    }
    // The list has to accept the name before the data is handed out; without a slot nothing would
    // own the buffer, so it is freed and the lookup fails.
    const int slot = g_fileNames.Add(name);
    if (slot < 0) {
        std::free(data);
        return false;
    }
    g_files[slot] = LoadedFile{data, static_cast<size_t>(length)};
    if (out) *out = ResourceBytes{data, static_cast<size_t>(length)};
    return true;
}

}  // namespace platform
