#include "store/game_file.h"

#include "platform/file_image.h"
#include "platform/recorder.h"

size_t ReadGameFile(const char* fileName, void* image, size_t size) {
    const size_t read = platform::ReadFileStart(fileName, image, size);
    platform::RecordFileRead(fileName, image, read, read > 0);
    return read;
}

bool SaveGameFile(const char* fileName, const void* image, size_t size) {
    const bool saved = platform::SaveFileImage(fileName, image, size);
    if (saved) platform::RecordFileWrite(fileName, image, size);
    return saved;
}
