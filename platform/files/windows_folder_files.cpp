// A folder of the game's own files on Windows, through the system's own
// file calls. Names are plain ASCII (the game's own); anything with a
// reparse point (a link or junction) is never listed, opened or removed.

#include "platform/files/folder_files.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace platform {
namespace {

constexpr size_t kPathSize = 512;

bool PlainName(const char* name) {
    return name && name[0] && std::strpbrk(name, "/\\:") == nullptr &&
           std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

bool JoinPath(const char* folder, const char* name, char (&path)[kPathSize]) {
    const int n = std::snprintf(path, sizeof path, "%s\\%s", folder, name);
    return n > 0 && static_cast<size_t>(n) < sizeof path;
}

bool RegularFile(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

// Reads up to `size` bytes from `offset` on.
size_t ReadAt(HANDLE file, void* out, size_t size, uint64_t offset) {
    LARGE_INTEGER from;
    from.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file, from, nullptr, FILE_BEGIN)) return 0;
    unsigned char* p = static_cast<unsigned char*>(out);
    size_t done = 0;
    while (done < size) {
        DWORD got = 0;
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
    const DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES) return FolderState::Missing;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return FolderState::Ready;
    return FolderState::NotFolder;
}

bool ListFolderFiles(const char* folder, FolderVisit visit, void* context) {
    char pattern[kPathSize];
    if (!JoinPath(folder, "*", pattern)) return false;
    const DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    WIN32_FIND_DATAA entry;
    const HANDLE find = FindFirstFileA(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        if (!PlainName(entry.cFileName) || !RegularFile(entry.dwFileAttributes)) continue;
        const uint64_t bytes =
            static_cast<uint64_t>(entry.nFileSizeHigh) << 32 | entry.nFileSizeLow;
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
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool regular = GetFileInformationByHandle(file, &info) &&
                         RegularFile(info.dwFileAttributes) && GetFileType(file) == FILE_TYPE_DISK;
    if (regular) {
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
    return DeleteFileA(path) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

}  // namespace platform
