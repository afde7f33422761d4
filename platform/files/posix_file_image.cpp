// The game's small files on a POSIX system.

#include "platform/host.h"
#include "platform/files/memory_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

constexpr size_t kPathSize = 512;
// A temporary file is "<name>.tmp.<process id>.<number>".
constexpr char kTempMark[] = ".tmp.";
constexpr int kCreateTries = 100;

unsigned g_tempNumber = 0;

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

// Splits "dir/base" into the directory to open and the last name.
bool SplitName(const char* name, char (&directory)[kPathSize], const char** base) {
    const char* slash = std::strrchr(name, '/');
    if (!slash) {
        std::strcpy(directory, ".");
        *base = name;
    } else {
        const size_t length = slash == name ? 1 : static_cast<size_t>(slash - name);
        if (length >= kPathSize) return false;
        std::memcpy(directory, name, length);
        directory[length] = '\0';
        *base = slash + 1;
    }
    return **base != '\0';
}

// The process id in a temporary name of `base`, or 0 when `entry` is not one.
long TempOwner(const char* entry, const char* base) {
    const size_t baseLength = std::strlen(base);
    if (std::strncmp(entry, base, baseLength) != 0) return 0;
    const char* p = entry + baseLength;
    if (std::strncmp(p, kTempMark, sizeof kTempMark - 1) != 0) return 0;
    p += sizeof kTempMark - 1;
    long pid = 0;
    const char* digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (pid > 99999999) return 0;
        pid = pid * 10 + (*p - '0');
    }
    if (p == digits || *p != '.') return 0;
    const char* number = ++p;
    while (*p >= '0' && *p <= '9') ++p;
    return p != number && *p == '\0' ? pid : 0;
}

// Removes the temporary files of earlier saves that never got to their
// rename: those of this process and of processes that no longer run. One
// of another running game (two started in the same folder) is left alone.
void RemoveLeftovers(int directoryFd, const char* base) {
    const int listFd = dup(directoryFd);
    if (listFd < 0) return;
    DIR* list = fdopendir(listFd);
    if (!list) {
        close(listFd);
        return;
    }
    const long self = static_cast<long>(getpid());
    while (const dirent* entry = readdir(list)) {
        const long owner = TempOwner(entry->d_name, base);
        if (owner == 0) continue;
        const bool gone =
            owner == self || (kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH);
        if (gone) unlinkat(directoryFd, entry->d_name, 0);
    }
    closedir(list);
}

// A new file of its own beside the target: exclusive creation fails on any
// existing entry, a planted link included, and then the next number is tried.
int CreateTempFile(int directoryFd, const char* base, char (&tempName)[kPathSize]) {
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        const int length = std::snprintf(tempName, sizeof tempName, "%s%s%ld.%u", base, kTempMark,
                                         static_cast<long>(getpid()), g_tempNumber++);
        if (length < 0 || static_cast<size_t>(length) >= sizeof tempName) return -1;
        const int fd =
            openat(directoryFd, tempName,
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

size_t ReadFileStart(const char* name, void* image, size_t size) {
    // A replay of the headless driver keeps the game's files in memory.
    if (platform::MemoryFilesInUse()) return platform::ReadMemoryFile(name, image, size);
    // Opening without waiting, and reading regular files only: a pipe or a
    // device under the file's name would otherwise hold the game forever.
    const int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return 0;
    }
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

bool SaveFileImage(const char* name, const void* image, size_t size) {
    if (platform::MemoryFilesInUse()) return platform::SaveMemoryFile(name, image, size);
    // Writing over the file in place would lose the old contents to a crash
    // or a full disk halfway, and a fixed temporary name could be a link
    // planted to make the save overwrite another file. The bytes go to a
    // file of our own and replace the old one only once all are on the disk.
    if (!name) return false;
    char directory[kPathSize];
    const char* base = nullptr;
    if (!SplitName(name, directory, &base)) return false;
    const int directoryFd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd < 0) return false;
    RemoveLeftovers(directoryFd, base);

    char tempName[kPathSize];
    const int fd = CreateTempFile(directoryFd, base, tempName);
    if (fd < 0) {
        close(directoryFd);
        return false;
    }
    bool ok = WriteAll(fd, static_cast<const unsigned char*>(image), size);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && renameat(directoryFd, tempName, directoryFd, base) == 0;
    if (ok) {
        // The rename lasts through a power loss only once the directory is
        // on the disk. Some file systems cannot flush a directory; the file
        // is replaced all the same, so that is not a failure.
        fsync(directoryFd);
    } else {
        unlinkat(directoryFd, tempName, 0);
    }
    close(directoryFd);
    return ok;
}

}  // namespace host
