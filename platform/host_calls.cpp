// What platform/host.h offers a host besides its input: the display's loss
// and the files a replay keeps in memory, handed on to the base.

#include "platform/host.h"

#include "platform/display_loss.h"
#include "platform/files/memory_files.h"

namespace host {

void ReportDisplayLoss() { platform::ReportDisplayLoss(); }

bool FilesInMemory() { return platform::MemoryFilesInUse(); }

size_t ReadFileInMemory(const char* name, void* image, size_t size) {
    return platform::ReadMemoryFile(name, image, size);
}

bool SaveFileInMemory(const char* name, const void* image, size_t size) {
    return platform::SaveMemoryFile(name, image, size);
}

}  // namespace host
