#include "store/file_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr char TEMP_SUFFIX[] = ".tmp";
constexpr size_t TEMP_NAME_SIZE = 96;

bool WriteAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

size_t ReadFileStart(const char* fileName, void* image, size_t size) {
    const int fd = open(fileName, O_RDONLY);
    if (fd < 0) return 0;
    unsigned char* out = static_cast<unsigned char*>(image);
    size_t total = 0;
    while (total < size) {
        const ssize_t n = read(fd, out + total, size - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // end of file, or a file that cannot be read
        total += static_cast<size_t>(n);
    }
    close(fd);
    return total;
}

bool ReplaceFile(const char* fileName, const void* image, size_t size) {
    // Truncating the file and writing over it in place would lose the old
    // contents to a crash or a full disk during the write, and a short write
    // would go unnoticed. The new bytes go beside it and replace the old file
    // only once all of them are safely on the disk.
    char tempName[TEMP_NAME_SIZE];
    const int length = std::snprintf(tempName, sizeof tempName, "%s%s", fileName, TEMP_SUFFIX);
    if (length < 0 || static_cast<size_t>(length) >= sizeof tempName) return false;

    const int fd = open(tempName, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, static_cast<const unsigned char*>(image), size);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(tempName, fileName) == 0;
    if (!ok) unlink(tempName);
    return ok;
}
