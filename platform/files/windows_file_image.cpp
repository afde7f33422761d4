// The game's small files on Windows, through the system's own file calls.
// They are always binary: the C library's text mode would turn a 0x0A byte
// of the highscore table into 0x0D 0x0A and stop reading at a 0x1A.

#include "platform/host.h"
#include "platform/files/memory_files.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace host {
namespace {

constexpr size_t kPathSize = 512;
// A temporary file is "<name>.tmp.<process id>.<number>".
constexpr char kTempMark[] = ".tmp.";
constexpr int kCreateTries = 100;
constexpr DWORD kMaxChunk = 1u << 30;

unsigned g_tempNumber = 0;

// Length of the folder part of `name`, separator included; 0 for none.
size_t FolderLength(const char* name) {
    size_t length = 0;
    for (size_t i = 0; name[i]; ++i) {
        if (name[i] == '\\' || name[i] == '/' || name[i] == ':') length = i + 1;
    }
    return length;
}

// The process id in a temporary name of `base`, or 0 when `entry` is not one.
DWORD TempOwner(const char* entry, const char* base) {
    const size_t baseLength = std::strlen(base);
    if (_strnicmp(entry, base, baseLength) != 0) return 0;
    const char* p = entry + baseLength;
    if (std::strncmp(p, kTempMark, sizeof kTempMark - 1) != 0) return 0;
    p += sizeof kTempMark - 1;
    unsigned long pid = 0;
    const char* digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (pid > 999999999ul) return 0;
        pid = pid * 10 + static_cast<unsigned long>(*p - '0');
    }
    if (p == digits || *p != '.') return 0;
    const char* number = ++p;
    while (*p >= '0' && *p <= '9') ++p;
    return p != number && *p == '\0' ? static_cast<DWORD>(pid) : 0;
}

bool ProcessRuns(DWORD pid) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    // No such process; a process we may not open still runs.
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

// Removes the temporary files of earlier saves that never got to their
// rename: those of this process and of processes that no longer run. One
// of another running game (two started in the same folder) is left alone.
void RemoveLeftovers(const char* name, size_t folderLength, const char* base) {
    char pattern[kPathSize];
    const int length = std::snprintf(pattern, sizeof pattern, "%.*s%s%s*",
                                     static_cast<int>(folderLength), name, base, kTempMark);
    if (length < 0 || static_cast<size_t>(length) >= sizeof pattern) return;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    const DWORD self = GetCurrentProcessId();
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const DWORD owner = TempOwner(found.cFileName, base);
        if (owner == 0 || (owner != self && ProcessRuns(owner))) continue;
        char path[kPathSize];
        const int n = std::snprintf(path, sizeof path, "%.*s%s", static_cast<int>(folderLength),
                                    name, found.cFileName);
        if (n > 0 && static_cast<size_t>(n) < sizeof path) DeleteFileA(path);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// A new file of its own beside the target: CREATE_NEW fails on any existing
// entry, a planted link included, and then the next number is tried.
HANDLE CreateTempFile(const char* name, char (&tempName)[kPathSize]) {
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        const int length =
            std::snprintf(tempName, sizeof tempName, "%s%s%lu.%u", name, kTempMark,
                          static_cast<unsigned long>(GetCurrentProcessId()), g_tempNumber++);
        if (length < 0 || static_cast<size_t>(length) >= sizeof tempName) break;
        const HANDLE file = CreateFileA(tempName, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const unsigned char* data, size_t size) {
    while (size > 0) {
        const DWORD chunk = size > kMaxChunk ? kMaxChunk : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

size_t ReadFileStart(const char* name, void* image, size_t size) {
    // A replay of the headless driver keeps the game's files in memory.
    if (platform::MemoryFilesInUse()) return platform::ReadMemoryFile(name, image, size);
    if (!name) return 0;
    // A folder of that name cannot be opened like this; a device or a pipe
    // (CON, a named pipe) could, and is never read: it would hold the game.
    const HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return 0;
    }
    unsigned char* out = static_cast<unsigned char*>(image);
    size_t total = 0;
    while (total < size) {
        const size_t left = size - total;
        const DWORD chunk = left > kMaxChunk ? kMaxChunk : static_cast<DWORD>(left);
        DWORD got = 0;
        if (!ReadFile(file, out + total, chunk, &got, nullptr) || got == 0) break;
        total += got;
    }
    CloseHandle(file);
    return total;
}

bool SaveFileImage(const char* name, const void* image, size_t size) {
    if (platform::MemoryFilesInUse()) return platform::SaveMemoryFile(name, image, size);
    // Writing over the file in place would lose the old contents to a crash
    // or a full disk halfway. The bytes go to a file of our own, are flushed
    // to the disk, and only then replace the old file. MoveFileEx with
    // MOVEFILE_REPLACE_EXISTING, since rename() refuses an existing target
    // here and every save after the first would fail.
    if (!name || !*name) return false;
    const size_t folderLength = FolderLength(name);
    const char* base = name + folderLength;
    if (!*base) return false;
    RemoveLeftovers(name, folderLength, base);

    char tempName[kPathSize];
    const HANDLE file = CreateTempFile(name, tempName);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteAll(file, static_cast<const unsigned char*>(image), size);
    ok = ok && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    ok = ok && MoveFileExA(tempName, name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileA(tempName);
    return ok;
}

}  // namespace host
