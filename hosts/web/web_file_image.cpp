// The game's files in the browser: each file's bytes kept in the page's
// local storage under the file's name, written whole in one step, so a tab
// closed during a save leaves either the old bytes or the new ones. A
// watched recording keeps its files in memory and never reaches these.

#include <climits>

#include "platform/host.h"
#include "hosts/web/web_host.h"

namespace host {

size_t ReadFileStart(const char* name, void* image, size_t size) {
    if (!name || !image || size == 0) return 0;
    if (host::FilesInMemory()) return host::ReadFileInMemory(name, image, size);
    const int capped = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    const int read = zorva_web_storage_read(name, static_cast<uint8_t*>(image), capped);
    return read > 0 ? static_cast<size_t>(read) : 0;
}

bool SaveFileImage(const char* name, const void* image, size_t size) {
    if (!name || (!image && size > 0) || size > INT_MAX) return false;
    if (host::FilesInMemory()) return host::SaveFileInMemory(name, image, size);
    return zorva_web_storage_write(name, static_cast<const uint8_t*>(image),
                                   static_cast<int>(size)) != 0;
}

}  // namespace host
