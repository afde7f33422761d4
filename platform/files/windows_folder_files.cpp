// A folder of the game's own files on Windows, through the system's own
// file calls. Names are plain ASCII (the game's own); anything with a
// reparse point (a link or junction) is never listed, opened or removed.
// Also the calls on whole paths (a recording to read or create, a scratch
// folder), through the C runtime's.

#include "platform/files/folder_files.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr size_t kPathSize = 512;

// Accepts a single name inside the folder. The colon is refused along with both separators, since
// on Windows it can introduce a drive or a stream of a file.
bool PlainName(const char* name) {
    return name && name[0] && std::strpbrk(name, "/\\:") == nullptr &&
           std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

bool JoinPath(const char* folder, const char* name, char (&path)[kPathSize]) {
    // snprintf returns the length it needed, not what it wrote, so a path of 512 characters or
    // more is refused instead of being used cut short.
    const int n = std::snprintf(path, sizeof path, "%s\\%s", folder, name);
    return n > 0 && static_cast<size_t>(n) < sizeof path;
}

bool RegularFile(DWORD attributes) {
    // Testing for the failure value lets a caller pass the result of GetFileAttributesA straight
    // in: an entry that cannot be queried counts as not regular.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

// Reads up to `size` bytes from `offset` on.
size_t ReadAt(HANDLE file, void* out, size_t size, uint64_t offset) {
    LARGE_INTEGER from;
    from.QuadPart = static_cast<LONGLONG>(offset);
    // Each call sets its own absolute position, so reads of the head and the tail through one
    // handle do not depend on each other.
    if (!SetFilePointerEx(file, from, nullptr, FILE_BEGIN)) return 0;
    unsigned char* p = static_cast<unsigned char*>(out);
    size_t done = 0;
    while (done < size) {
        DWORD got = 0;
        // ReadFile takes a 32-bit count, so a large size_t is split into pieces of at most 1 MiB:
        // 2.5 MiB is asked for as 1, 1 and 0.5.
        const DWORD want = static_cast<DWORD>(size - done > (1u << 20) ? (1u << 20) : size - done);
        if (!ReadFile(file, p + done, want, &got, nullptr) || got == 0) break;
        done += got;
    }
    return done;
}

}  // namespace

FolderState MakeFolder(const char* folder) {
    if (!folder || !folder[0]) return FolderState::Missing;
    if (CreateDirectoryA(folder, nullptr)) return FolderState::Ready;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return FolderState::Missing;
    // The name is taken, but perhaps by a file or a link. A link counts as NotFolder even when it
    // leads to a folder.
    const DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES) return FolderState::Missing;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return FolderState::Ready;
    return FolderState::NotFolder;
}

bool ListFolderFiles(const char* folder, FolderVisit visit, void* context) {
    char pattern[kPathSize];
    if (!JoinPath(folder, "*", pattern)) return false;
    // The folder itself is checked first, because the search would otherwise list whatever a link
    // in its place leads to.
    const DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    WIN32_FIND_DATAA entry;
    const HANDLE find = FindFirstFileA(pattern, &entry);
    // A search that matches nothing is an empty folder, which is a successful listing without
    // visits; any other error is a failure.
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        // In a do-while loop, continue still evaluates the condition, so a skipped entry moves the
        // search on.
        if (!PlainName(entry.cFileName) || !RegularFile(entry.dwFileAttributes)) continue;
        // The high half is widened before the shift, as a 32-bit value cannot be shifted by 32.
        // High 1 and low 5 give 4294967301.
        const uint64_t bytes =
            static_cast<uint64_t>(entry.nFileSizeHigh) << 32 | entry.nFileSizeLow;
        // A visitor that returns false ends the listing early, and the result is still true.
        if (!visit(entry.cFileName, bytes, context)) break;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return true;
}

bool ReadFolderFileEnds(const char* folder, const char* name, void* head, size_t headSize,
                        size_t* headRead, void* tail, size_t tailSize, size_t* tailRead) {
    *headRead = 0;
    *tailRead = 0;
    char path[kPathSize];
    if (!PlainName(name) || !JoinPath(folder, name, path)) return false;
    // The flag opens a link itself instead of its target, so the attributes read below are the
    // link's and RegularFile turns it down.
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    // Asked of the open handle and not of the path, so the answer holds for the very file that is
    // read.
    const bool regular = GetFileInformationByHandle(file, &info) &&
                         RegularFile(info.dwFileAttributes) && GetFileType(file) == FILE_TYPE_DISK;
    if (regular) {
        // The tail starts tailSize bytes before the end: 100 bytes with a tail of 32 start at 68.
        // A 20-byte file is read from 0, so head and tail may overlap.
        const uint64_t bytes = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
        *headRead = ReadAt(file, head, headSize, 0);
        *tailRead = ReadAt(file, tail, tailSize, bytes > tailSize ? bytes - tailSize : 0);
    }
    CloseHandle(file);
    return regular;
}

bool RemoveFolderFile(const char* folder, const char* name) {
    char path[kPathSize];
    if (!PlainName(name) || !JoinPath(folder, name, path)) return false;
    if (!RegularFile(GetFileAttributesA(path))) return false;
    // A file that vanished after the attribute check counts as removed; one already missing at
    // that check gives false.
    return DeleteFileA(path) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

FileOpening OpenRegularFile(const char* path, std::FILE** file, uint64_t* bytes, int* error) {
    *file = nullptr;
    *bytes = 0;
    *error = 0;
    const int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        // Kept before _stati64 runs, since that call can overwrite errno.
        const int openError = errno;
        // Windows will not open a folder at all: say what it is.
        struct _stati64 what;
        if (_stati64(path, &what) == 0 && (what.st_mode & _S_IFDIR) != 0)
            return FileOpening::NotRegular;
        *error = openError;
        return FileOpening::Failed;
    }
    struct _stati64 info;
    if (_fstati64(fd, &info) != 0 || (info.st_mode & _S_IFREG) == 0) {
        _close(fd);
        return FileOpening::NotRegular;
    }
    *bytes = static_cast<uint64_t>(info.st_size);
    *file = _fdopen(fd, "rb");
    // A stream that was made owns the descriptor, and fclose releases both. Only when none was
    // made must the descriptor be closed here.
    if (!*file) {
        _close(fd);
        return FileOpening::Failed;
    }
    return FileOpening::Opened;
}

std::FILE* CreateNewFile(const char* path) {
    const int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (!file) _close(fd);
    return file;
}

bool MakeScratchFolder(const char* prefix, std::string* path, int* error) {
    const char* base = std::getenv("TEMP");
    if (!base || !*base) base = std::getenv("TMP");
    const std::string pattern =
        std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    // _mktemp_s replaces the X characters in place, so it needs a writable copy, with the
    // terminator counted in its size.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The name is unique to this process and the folder is made afresh: a
    // folder that already exists is never used.
    if (_mktemp_s(name.data(), name.size()) != 0 || _mkdir(name.data()) != 0) {
        *error = errno;
        return false;
    }
    *path = name.data();
    return true;
}

bool EnterFolder(const char* folder) { return _chdir(folder) == 0; }

bool RemoveEmptyFolder(const char* folder) { return _rmdir(folder) == 0; }

// The Microsoft localtime_s takes the result first and returns 0 on success, unlike localtime_r,
// which returns a pointer.
bool LocalTime(std::time_t when, std::tm* local) { return localtime_s(local, &when) == 0; }

}  // namespace platform
