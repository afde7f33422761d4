/*
 * Passes reads and writes to the host and reports them to the taps: a read even when it yields
 * nothing, a write only once saved.
 */
#include "store/game_file.h"

#include "platform/host.h"
#include "platform/game_taps.h"

size_t ReadGameFile(const char* fileName, void* image, size_t size) {
    const size_t read = host::ReadFileStart(fileName, image, size);
    platform::TapFileRead(fileName, image, read, read > 0);
    return read;
}

bool SaveGameFile(const char* fileName, const void* image, size_t size) {
    const bool saved = host::SaveFileImage(fileName, image, size);
    if (saved) platform::TapFileWrite(fileName, image, size);
    return saved;
}
