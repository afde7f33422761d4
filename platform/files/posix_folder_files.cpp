// A folder of the game's own files on a POSIX system: every call opens the
// folder once and works inside it by name (openat, fstatat, unlinkat), so a
// link put in place of an entry is never followed. Also the calls on whole
// paths (a recording to read or create, a scratch folder).

#include "platform/files/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// A plain name inside the folder: no separator, not "." or "..".
bool PlainName(const char* name) {
    return name && name[0] && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 &&
           std::strcmp(name, "..") != 0;
}

int OpenFolder(const char* folder) {
    return open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Reads up to `size` bytes from `offset` on.
size_t ReadAt(int fd, unsigned char* out, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

}  // namespace

FolderState MakeFolder(const char* folder) {
    if (!folder || !folder[0]) return FolderState::Missing;
    if (mkdir(folder, 0755) == 0) return FolderState::Ready;
    if (errno != EEXIST) return FolderState::Missing;
    struct stat st;
    if (lstat(folder, &st) != 0) return FolderState::Missing;
    return S_ISDIR(st.st_mode) ? FolderState::Ready : FolderState::NotFolder;
}

bool ListFolderFiles(const char* folder, FolderVisit visit, void* context) {
    const int fd = OpenFolder(folder);
    if (fd < 0) return false;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        if (!PlainName(entry->d_name)) continue;
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
        struct stat st;
        if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (!visit(entry->d_name, static_cast<uint64_t>(st.st_size), context)) break;
    }
    closedir(dir);  // closes fd too
    return true;
}

bool ReadFolderFileEnds(const char* folder, const char* name, void* head, size_t headSize,
                        size_t* headRead, void* tail, size_t tailSize, size_t* tailRead) {
    *headRead = 0;
    *tailRead = 0;
    if (!PlainName(name)) return false;
    const int dirFd = OpenFolder(folder);
    if (dirFd < 0) return false;
    // Non-blocking: a pipe put in place of the file must not hold the game.
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    close(dirFd);
    if (fd < 0) return false;
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular) {
        const uint64_t bytes = static_cast<uint64_t>(st.st_size);
        *headRead = ReadAt(fd, static_cast<unsigned char*>(head), headSize, 0);
        const uint64_t from = bytes > tailSize ? bytes - tailSize : 0;
        *tailRead =
            ReadAt(fd, static_cast<unsigned char*>(tail), tailSize, static_cast<off_t>(from));
    }
    close(fd);
    return regular;
}

bool RemoveFolderFile(const char* folder, const char* name) {
    if (!PlainName(name)) return false;
    const int dirFd = OpenFolder(folder);
    if (dirFd < 0) return false;
    struct stat st;
    bool removed = false;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        removed = unlinkat(dirFd, name, 0) == 0 || errno == ENOENT;
    close(dirFd);
    return removed;
}

FileOpening OpenRegularFile(const char* path, std::FILE** file, uint64_t* bytes, int* error) {
    *file = nullptr;
    *bytes = 0;
    *error = 0;
    // Non-blocking: a pipe named as the file must not hold the caller.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
#ifdef O_CLOEXEC
    flags |= O_CLOEXEC;
#endif
    const int fd = open(path, flags);
    if (fd < 0) {
        *error = errno;
        return FileOpening::Failed;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return FileOpening::NotRegular;
    }
    *bytes = static_cast<uint64_t>(info.st_size);
    *file = fdopen(fd, "rb");
    if (!*file) {
        close(fd);
        return FileOpening::Failed;
    }
    return FileOpening::Opened;
}

std::FILE* CreateNewFile(const char* path) {
    int flags = O_WRONLY | O_CREAT | O_EXCL;
#ifdef O_NOFOLLOW
    flags |= O_NOFOLLOW;
#endif
#ifdef O_CLOEXEC
    flags |= O_CLOEXEC;
#endif
    const int fd = open(path, flags, 0644);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) close(fd);
    return file;
}

bool MakeScratchFolder(const char* prefix, std::string* path, int* error) {
    const char* base = std::getenv("TMPDIR");
    const std::string pattern =
        std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        *error = errno;
        return false;
    }
    *path = name.data();
    return true;
}

bool EnterFolder(const char* folder) { return chdir(folder) == 0; }

bool RemoveEmptyFolder(const char* folder) { return rmdir(folder) == 0; }

bool LocalTime(std::time_t when, std::tm* local) { return localtime_r(&when, local) != nullptr; }

}  // namespace platform
