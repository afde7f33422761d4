// A temporary file in the user's temporary folder, removed by the system
// when its handle is closed, however the process ends.

#include <fcntl.h>
#include <io.h>

#include "hosts/windows/win_host.h"

namespace winhost {

std::FILE* OpenScratchFile() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return nullptr;
    wchar_t name[MAX_PATH + 1];
    // Makes the file under a name of its own; it is opened again below
    // with the flag that removes it at its close.
    if (GetTempFileNameW(folder, L"zrv", 0, name) == 0) return nullptr;
    const HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                    TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileW(name);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "w+b");
    if (!stream) _close(fd);
    return stream;
}

}  // namespace winhost
