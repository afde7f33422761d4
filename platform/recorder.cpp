/*
 * Writes a running game's inputs and saved files as lines of text, through the single stream
 * g_file. StartRecording opens a named file at once, while StartRecordingAside begins in a scratch
 * stream that KeepRecordingIn later copies into a dated file and replaces. The Record functions do
 * nothing while g_file is null, so callers need not ask first. RecordFrameTick also paces the
 * flushing of buffered lines. StopRecording and DiscardRecording close the stream and reset
 * g_file, without which no other recording can start.
 */
#include "platform/recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#ifndef __EMSCRIPTEN__
#include "platform/folder_files.h"
#endif
#include "platform/win32/win32.h"

#ifndef ZORVA_VERSION
#define ZORVA_VERSION "unknown"
#endif

namespace platform {
namespace {

#if defined(_WIN32)
constexpr const char* kSystem = "windows";
#elif defined(__EMSCRIPTEN__)
constexpr const char* kSystem = "web";
#elif defined(__linux__)
constexpr const char* kSystem = "linux";
#else
constexpr const char* kSystem = "other";
#endif

#if defined(__x86_64__) || defined(_M_X64)
constexpr const char* kCpu = "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
constexpr const char* kCpu = "i686";
#elif defined(__wasm__)
constexpr const char* kCpu = "wasm32";
#elif defined(__aarch64__)
constexpr const char* kCpu = "aarch64";
#else
constexpr const char* kCpu = "unknown";
#endif

std::FILE* g_file = nullptr;
// The recording's file, once it is in its folder.
char g_path[512];
// The stream's buffer: a frame's lines collect here and go out in one write.
char g_buffer[1 << 16];
#ifndef __EMSCRIPTEN__
// The scratch stream's buffer, apart: both streams are open while the
// scratch file moves into the recording file.
char g_scratchBuffer[1 << 12];
#endif
// Tells KeepRecordingIn that g_file is a scratch stream. Closing a recording leaves it set, so it
// means something only while g_file is not null.
bool g_aside = false;
char g_identity[128];
// The clock reading at the last flush: lines go to the disk every tenth of
// a second of play, so a crash loses at most that, and a frame costs no
// system call of its own.
uint32_t g_lastFlushTick = 0;
// False until a frame has been flushed to the current stream; before that g_lastFlushTick holds no
// reading that belongs to it.
bool g_flushedOnce = false;
constexpr uint32_t kFlushEveryMs = 100;

// Writes `size` bytes as hex digits.
void WriteHex(const void* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        // The high half of the byte goes first, so 0x3C is written as 3c.
        std::fputc(kDigits[p[i] >> 4], g_file);
        std::fputc(kDigits[p[i] & 15], g_file);
    }
}

}  // namespace

const char* BuildIdentity() {
    // Built on the first call; a non-empty first byte marks it as done, and later calls return the
    // same static buffer.
    if (!g_identity[0])
        std::snprintf(g_identity, sizeof g_identity, "zorva %s %s-%s", ZORVA_VERSION, kSystem,
                      kCpu);
    return g_identity;
}

namespace {

// Opens `path` as a new file, never over an existing one or through a link.
std::FILE* CreateNew(const char* path) {
    // With O_EXCL a name already taken fails with EEXIST, which CreateInFolder relies on to move
    // on to its next name.
    int flags = O_WRONLY | O_CREAT | O_EXCL;
#ifdef O_NOFOLLOW
    flags |= O_NOFOLLOW;
#endif
#ifdef O_CLOEXEC
    flags |= O_CLOEXEC;
#endif
#ifdef O_BINARY
    flags |= O_BINARY;
#endif
    const int fd = open(path, flags, 0644);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    // Only a successful fdopen takes over the descriptor; without a stream it has to be closed
    // here.
    if (!file) close(fd);
    return file;
}

void WriteHeader() {
    g_flushedOnce = false;
    std::fprintf(g_file, "# A recorded game of ZORVA: replay it with zorva-headless --replay.\n");
    std::fprintf(g_file, "recording 1\nbuild %s\n", BuildIdentity());
    std::fflush(g_file);
}

}  // namespace

bool StartRecording(const char* path) {
    if (g_file || !path) return false;
    g_file = CreateNew(path);
    if (!g_file) return false;
    // The buffer must be set before anything is written to the stream, so this comes ahead of
    // WriteHeader. It is static because the stream uses it until it is closed.
    std::setvbuf(g_file, g_buffer, _IOFBF, sizeof g_buffer);
    g_aside = false;
    WriteHeader();
    return true;
}

// The browser keeps its recordings in no folder.
#ifndef __EMSCRIPTEN__
namespace {

// A new file in `folder` named from the local time; its name goes to
// `path`. Two games started within a second get different names.
std::FILE* CreateInFolder(const char* folder, char (&path)[512]) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The first try has no suffix, the following ones end in -1 up to -99. Only a taken name leads
    // to another try; any other error would meet the next name as well.
    for (int n = 0; n < 100; ++n) {
        const int length =
            n == 0 ? std::snprintf(path, sizeof path, "%s/zorva-%s.rec", folder, stamp)
                   : std::snprintf(path, sizeof path, "%s/zorva-%s-%d.rec", folder, stamp, n);
        // A path that was cut short would name a different file, so it is refused.
        if (length < 0 || static_cast<size_t>(length) >= sizeof path) return nullptr;
        if (std::FILE* file = CreateNew(path)) return file;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

bool StartRecordingAside(std::FILE* scratch) {
    if (!scratch) return false;
    if (g_file) {
        std::fclose(scratch);
        return false;
    }
    g_file = scratch;
    std::setvbuf(g_file, g_scratchBuffer, _IOFBF, sizeof g_scratchBuffer);
    g_aside = true;
    // A scratch recording has no path of its own, and an old one left here would make
    // DiscardRecording remove an earlier recording.
    g_path[0] = '\0';
    WriteHeader();
    return true;
}

bool KeepRecordingIn(const char* folder, char* pathOut, size_t pathSize) {
    if (!g_file || !g_aside || !folder) return false;
    std::FILE* scratch = g_file;
    // The scratch stream is detached first, so every failure below leaves recording off.
    g_file = nullptr;
    g_aside = false;
    char path[512];
    std::FILE* file = nullptr;
    if (MakeFolder(folder) == FolderState::Ready) file = CreateInFolder(folder, path);
    // Lines still in the scratch buffer have to be written out before the stream is rewound and
    // read back.
    bool moved =
        file != nullptr && std::fflush(scratch) == 0 && std::fseek(scratch, 0, SEEK_SET) == 0;
    if (moved) {
        std::setvbuf(file, g_buffer, _IOFBF, sizeof g_buffer);
        char chunk[4096];
        size_t n;
        // The header is copied along with the rest, so WriteHeader is not called again. The loop
        // ends on a short write or when nothing more is read; the ferror check below tells a read
        // error from the end of the file.
        while (moved && (n = std::fread(chunk, 1, sizeof chunk, scratch)) > 0)
            moved = std::fwrite(chunk, 1, n, file) == n;
        moved = moved && !std::ferror(scratch) && std::fflush(file) == 0;
    }
    std::fclose(scratch);
    if (!moved) {
        if (file) {
            std::fclose(file);
            // A partly filled file is removed, after closing it. If CreateInFolder gave no file,
            // path was never settled and must not be used.
            std::remove(path);
        }
        return false;
    }
    g_file = file;
    // Makes the next frame flush at once, whatever the time since the last flush to the scratch
    // stream.
    g_flushedOnce = false;
    if (pathOut && pathSize > 0) std::snprintf(pathOut, pathSize, "%s", path);
    std::snprintf(g_path, sizeof g_path, "%s", path);
    return true;
}
#endif

void StopRecording() {
    if (!g_file) return;
    std::fputs("end\n", g_file);
    std::fclose(g_file);
    g_file = nullptr;
}

void DiscardRecording() {
    if (!g_file) return;
    std::fclose(g_file);
    g_file = nullptr;
    // Set only once KeepRecordingIn has succeeded; a scratch stream needs nothing beyond the
    // fclose above.
    if (g_path[0]) std::remove(g_path);
    g_path[0] = '\0';
}

bool Recording() { return g_file != nullptr; }

void RecordSoundDevice(bool present) {
    if (!g_file) return;
    std::fprintf(g_file, "sound %d\n", present ? 1 : 0);
}

void RecordHostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!g_file) return;
    const int x = LowWord(lParam);
    const int y = HighWord(lParam);
    switch (message) {
        case WM_MOUSEMOVE:
            std::fprintf(g_file, "move %d %d\n", x, y);
            break;
        case WM_LBUTTONDOWN:
            std::fprintf(g_file, "press %d %d\n", x, y);
            break;
        case WM_RBUTTONDOWN:
            std::fprintf(g_file, "rpress %d %d\n", x, y);
            break;
        case WM_KEYDOWN:
            // Only the low byte is kept: a wParam of 0x141 is recorded as 65.
            std::fprintf(g_file, "key %u\n", static_cast<unsigned>(wParam & 0xFF));
            break;
        case WM_CHAR:
            std::fprintf(g_file, "char %u\n", static_cast<unsigned>(wParam & 0xFF));
            break;
        case WM_ACTIVATEAPP:
            std::fprintf(g_file, "activate %d\n", wParam != 0 ? 1 : 0);
            break;
        case WM_CLOSE:
            std::fputs("quit\n", g_file);
            break;
        default:
            break;
    }
}

void RecordDisplayLoss() {
    if (!g_file) return;
    std::fputs("lose-surfaces\n", g_file);
}

void RecordFrameTick(uint32_t tick) {
    if (!g_file) return;
    std::fprintf(g_file, "frame %u\n", tick);
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x60 it is 112,
    // so the lines are flushed.
    if (!g_flushedOnce || tick - g_lastFlushTick >= kFlushEveryMs) {
        std::fflush(g_file);
        g_lastFlushTick = tick;
        g_flushedOnce = true;
    }
}

void RecordFileRead(const char* name, const void* data, size_t size, bool found) {
    if (!g_file || !name) return;
    // The contents come before the name: the bytes AB give "file 4142 name". A missing file has a
    // dash there, while an empty one has no digits at all, leaving two spaces.
    std::fputs("file ", g_file);
    if (found)
        WriteHex(data, size);
    else
        std::fputc('-', g_file);
    std::fprintf(g_file, " %s\n", name);
    std::fflush(g_file);
}

void RecordFileWrite(const char* name, const void* data, size_t size) {
    if (!g_file || !name) return;
    std::fputs("wrote ", g_file);
    WriteHex(data, size);
    std::fprintf(g_file, " %s\n", name);
    // Flushed without waiting for the next frame, and without moving g_lastFlushTick.
    std::fflush(g_file);
}

}  // namespace platform
