// The store's file calls by their present names, answered by the page's
// file layer (web_file_image.cpp); the page links these in place of the
// store's POSIX ones.

#include "platform/file_image.h"
#include "store/file_image.h"

size_t ReadFileStart(const char* fileName, void* image, size_t size) {
    return platform::ReadFileStart(fileName, image, size);
}

bool ReplaceFile(const char* fileName, const void* image, size_t size) {
    return platform::SaveFileImage(fileName, image, size);
}
