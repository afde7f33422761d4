#include "replay/recording_writer.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/build_target.h"
#include "platform/files/folder_files.h"
#include "platform/game_taps.h"
#include "platform/win32/win32.h"
#include "replay/recording_format.h"

#ifndef ZORVA_VERSION
#define ZORVA_VERSION "unknown"
#endif

namespace replay {
namespace {

std::FILE* g_file = nullptr;
// The recording's file once it is in its folder, for DiscardRecording.
char g_path[512];
// The file as the one line on a failed write names it.
char g_shownPath[512];
// The stream's buffer: a frame's lines collect here and go out in one write.
char g_buffer[1 << 16];
// The scratch stream's buffer, apart: both streams are open while the
// scratch file moves into the recording file.
char g_scratchBuffer[1 << 12];
// The recording goes to a scratch file until its folder is made.
bool g_aside = false;
char g_identity[128];
// The clock reading at the last flush: lines go to the disk every tenth of
// a second of play, so a crash loses at most that, and a frame costs no
// system call of its own.
uint32_t g_lastFlushTick = 0;
bool g_flushedOnce = false;
constexpr uint32_t kFlushEveryMs = 100;

// The clock at the last frame, for the next frame's difference.
bool g_hasFrame = false;
uint32_t g_lastTick = 0;
// Where the last written move put the pointer, for the next relative one.
bool g_pointerKnown = false;
int g_pointerX = 0;
int g_pointerY = 0;
// A move taken from the queue and not yet written: it rides on the next
// frame's line when the frame comes next.
bool g_moveHeld = false;
int g_moveX = 0;
int g_moveY = 0;
// Frame lines that repeat one another, held as one line and a count. A run
// is written once it spans a second, so a crash loses at most that much of
// frames that carried nothing but the clock and the same move.
struct FrameLine {
    uint32_t delta;
    bool moved;
    int dx;
    int dy;
};
FrameLine g_run{};
int g_runCount = 0;
constexpr uint32_t kLongestRunMs = 1000;
constexpr int kLongestRunFrames = 1000;

// Ends the recording after a write failed: one line on standard error,
// nothing shown during play, and the game goes on without it.
void GiveUp(int error) {
    std::fprintf(stderr, "zorva: the recording stopped: cannot write %s (%s)\n", g_shownPath,
                 std::strerror(error));
    std::fclose(g_file);
    g_file = nullptr;
    platform::SetGameTaps(nullptr);
}

void Put(const char* text, size_t size) {
    if (!g_file) return;
    errno = 0;
    if (std::fwrite(text, 1, size, g_file) != size) GiveUp(errno ? errno : EIO);
}

void PutText(const char* text) { Put(text, std::strlen(text)); }

void PutFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PutFormatted(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length > 0) Put(line, static_cast<size_t>(length) < sizeof line ? length : sizeof line - 1);
}

void Flush() {
    if (!g_file) return;
    errno = 0;
    if (std::fflush(g_file) != 0 || std::ferror(g_file)) GiveUp(errno ? errno : EIO);
}

// Writes `size` bytes as hex digits.
void PutHex(const void* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    const uint8_t* p = static_cast<const uint8_t*>(data);
    char pair[2];
    for (size_t i = 0; i < size; ++i) {
        pair[0] = kDigits[p[i] >> 4];
        pair[1] = kDigits[p[i] & 15];
        Put(pair, 2);
    }
}

void WriteRun() {
    if (g_runCount == 0) return;
    PutFormatted("%c%u", format::kFrameDeltaMark, static_cast<unsigned>(g_run.delta));
    if (g_run.moved) PutFormatted(" %d %d", g_run.dx, g_run.dy);
    if (g_runCount > 1) PutFormatted(" %c%d", format::kRepeatMark, g_runCount);
    PutText("\n");
    g_runCount = 0;
}

void WriteHeldMove() {
    if (!g_moveHeld) return;
    g_moveHeld = false;
    PutFormatted("%s %d %d\n", format::kMoveWord, g_moveX, g_moveY);
    g_pointerKnown = true;
    g_pointerX = g_moveX;
    g_pointerY = g_moveY;
}

// Everything held goes out before a line of another kind.
void WriteHeld() {
    WriteRun();
    WriteHeldMove();
}

void WriteFrame(uint32_t tick) {
    if (!g_hasFrame) {
        WriteHeld();
        PutFormatted("%s %u\n", format::kFrameWord, static_cast<unsigned>(tick));
    } else {
        FrameLine line{tick - g_lastTick, false, 0, 0};  // the clock wraps as the game's does
        if (g_moveHeld && g_pointerKnown) {
            line.moved = true;
            line.dx = g_moveX - g_pointerX;
            line.dy = g_moveY - g_pointerY;
            g_moveHeld = false;
            g_pointerX = g_moveX;
            g_pointerY = g_moveY;
        }
        // A move with no pointer to be relative to has its own line.
        WriteHeldMove();
        const bool same = g_runCount > 0 && line.delta == g_run.delta &&
                          line.moved == g_run.moved && line.dx == g_run.dx && line.dy == g_run.dy;
        if (!same) {
            WriteRun();
            g_run = line;
        }
        ++g_runCount;
        if (static_cast<uint64_t>(g_run.delta) * static_cast<uint64_t>(g_runCount) >=
                kLongestRunMs ||
            g_runCount >= kLongestRunFrames)
            WriteRun();
    }
    g_hasFrame = true;
    g_lastTick = tick;
}

class Writer final : public platform::GameTaps {
public:
    uint32_t FrameClock(uint32_t tick) override {
        if (!g_file) return tick;
        WriteFrame(tick);
        if (!g_flushedOnce || tick - g_lastFlushTick >= kFlushEveryMs) {
            Flush();
            g_lastFlushTick = tick;
            g_flushedOnce = true;
        }
        return tick;
    }

    bool InputPosted(uint32_t, uintptr_t, intptr_t) override { return true; }

    void InputTaken(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        if (!g_file) return;
        const int x = LowWord(lParam);
        const int y = HighWord(lParam);
        if (message == WM_MOUSEMOVE) {
            // A move before it that no frame followed has its own line; a
            // run of frames goes on across moves that ride on its lines.
            if (g_moveHeld) WriteHeld();
            g_moveHeld = true;
            g_moveX = x;
            g_moveY = y;
            return;
        }
        switch (message) {
            case WM_LBUTTONDOWN:
                WriteHeld();
                PutFormatted("%s %d %d\n", format::kPressWord, x, y);
                break;
            case WM_RBUTTONDOWN:
                WriteHeld();
                PutFormatted("%s %d %d\n", format::kRightPressWord, x, y);
                break;
            case WM_KEYDOWN:
                WriteHeld();
                PutFormatted("%s %u\n", format::kKeyWord, static_cast<unsigned>(wParam & 0xFF));
                break;
            case WM_CHAR:
                WriteHeld();
                PutFormatted("%s %u\n", format::kCharWord, static_cast<unsigned>(wParam & 0xFF));
                break;
            case WM_ACTIVATEAPP:
                WriteHeld();
                PutFormatted("%s %d\n", format::kActivateWord, wParam != 0 ? 1 : 0);
                break;
            case WM_CLOSE:
                WriteHeld();
                PutFormatted("%s\n", format::kQuitWord);
                break;
            default:
                break;
        }
    }

    bool QueueEmpty() override { return false; }

    bool DisplayLoss() override {
        if (!g_file) return true;
        WriteHeld();
        PutFormatted("%s\n", format::kDisplayLossWord);
        return true;
    }

    void SoundDevice(bool present) override {
        if (!g_file) return;
        WriteHeld();
        PutFormatted("%s %d\n", format::kSoundWord, present ? 1 : 0);
    }

    void FileRead(const char* name, const void* data, size_t size, bool found) override {
        if (!g_file || !name) return;
        WriteHeld();
        PutFormatted("%s ", format::kFileReadWord);
        if (found)
            PutHex(data, size);
        else
            PutText("-");
        PutFormatted(" %s\n", name);
        Flush();
    }

    void FileWrite(const char* name, const void* data, size_t size) override {
        if (!g_file || !name) return;
        WriteHeld();
        PutFormatted("%s ", format::kFileWroteWord);
        PutHex(data, size);
        PutFormatted(" %s\n", name);
        Flush();
    }
};

Writer g_writer;

}  // namespace

const char* BuildIdentity() {
    if (!g_identity[0])
        std::snprintf(g_identity, sizeof g_identity, "zorva %s %s-%s", ZORVA_VERSION,
                      platform::SystemName(), platform::ProcessorName());
    return g_identity;
}

bool IsGameBuild(const std::string& build) {
    const std::string prefix = "zorva ";
    if (build.compare(0, prefix.size(), prefix) != 0) return false;
    const size_t space = build.find(' ', prefix.size());
    if (space == std::string::npos) return false;
    // A commit as git names it (replay/CMakeLists.txt), or "unknown".
    const std::string version = build.substr(prefix.size(), space - prefix.size());
    bool commit = version.size() >= 7 && version.size() <= 40;
    for (char c : version) commit = commit && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!commit && version != "unknown") return false;
    const std::string target = build.substr(space + 1);
    for (const char* system : platform::kSystemNames)
        for (const char* processor : platform::kProcessorNames)
            if (target == std::string(system) + "-" + processor) return true;
    return false;
}

namespace {

// Starts writing to `file` (already given its buffer): the header, then
// the taps.
bool Begin(std::FILE* file, const char* shownPath) {
    g_file = file;
    g_flushedOnce = false;
    g_hasFrame = false;
    g_pointerKnown = false;
    g_moveHeld = false;
    g_runCount = 0;
    g_path[0] = '\0';
    std::snprintf(g_shownPath, sizeof g_shownPath, "%s", shownPath);
    PutFormatted("%s\n", format::kHeaderComment);
    PutFormatted("%s %d\n%s %s\n", format::kVersionWord, format::kVersion, format::kBuildWord,
                 BuildIdentity());
    Flush();
    if (!g_file) return false;
    platform::SetGameTaps(&g_writer);
    return true;
}

}  // namespace

bool StartRecording(const char* path) {
    if (g_file || !path) return false;
    std::FILE* file = platform::CreateNewFile(path);
    if (!file) return false;
    std::setvbuf(file, g_buffer, _IOFBF, sizeof g_buffer);
    g_aside = false;
    return Begin(file, path);
}

bool StartRecordingOnStream(std::FILE* stream, const char* shownName) {
    if (!stream) return false;
    if (g_file) {
        std::fclose(stream);
        return false;
    }
    std::setvbuf(stream, g_buffer, _IOFBF, sizeof g_buffer);
    g_aside = false;
    return Begin(stream, shownName ? shownName : "the recording");
}

bool FlushRecording() {
    if (!g_file) return false;
    WriteHeld();
    Flush();
    return g_file != nullptr;
}

namespace {

// A new file in `folder` named from the local time; its name goes to
// `path`. Two games started within a second get different names.
std::FILE* CreateInFolder(const char* folder, char (&path)[512]) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    platform::LocalTime(now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 0; n < 100; ++n) {
        const int length =
            n == 0 ? std::snprintf(path, sizeof path, "%s/zorva-%s.rec", folder, stamp)
                   : std::snprintf(path, sizeof path, "%s/zorva-%s-%d.rec", folder, stamp, n);
        if (length < 0 || static_cast<size_t>(length) >= sizeof path) return nullptr;
        if (std::FILE* file = platform::CreateNewFile(path)) return file;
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
    std::setvbuf(scratch, g_scratchBuffer, _IOFBF, sizeof g_scratchBuffer);
    g_aside = true;
    if (Begin(scratch, "the temporary recording file")) return true;
    g_aside = false;
    return false;
}

bool KeepRecordingIn(const char* folder, char* pathOut, size_t pathSize) {
    if (!g_file || !g_aside || !folder) return false;
    std::FILE* scratch = g_file;
    g_file = nullptr;
    g_aside = false;
    char path[512];
    std::FILE* file = nullptr;
    if (platform::MakeFolder(folder) == platform::FolderState::Ready)
        file = CreateInFolder(folder, path);
    bool moved =
        file != nullptr && std::fflush(scratch) == 0 && std::fseek(scratch, 0, SEEK_SET) == 0;
    if (moved) {
        std::setvbuf(file, g_buffer, _IOFBF, sizeof g_buffer);
        char chunk[4096];
        size_t n;
        while (moved && (n = std::fread(chunk, 1, sizeof chunk, scratch)) > 0)
            moved = std::fwrite(chunk, 1, n, file) == n;
        moved = moved && !std::ferror(scratch) && std::fflush(file) == 0;
    }
    std::fclose(scratch);
    if (!moved) {
        if (file) {
            std::fclose(file);
            std::remove(path);
        }
        // The recording ends here; the game plays on without it.
        platform::SetGameTaps(nullptr);
        return false;
    }
    // The lines held back (a run of frames, a move) are written on into
    // the new file as they would have been into the scratch one.
    g_file = file;
    g_flushedOnce = false;
    std::snprintf(g_path, sizeof g_path, "%s", path);
    std::snprintf(g_shownPath, sizeof g_shownPath, "%s", path);
    if (pathOut && pathSize > 0) std::snprintf(pathOut, pathSize, "%s", path);
    return true;
}

void StopRecording() {
    if (!g_file) return;
    WriteHeld();
    PutFormatted("%s\n", format::kEndWord);
    if (!g_file) return;
    errno = 0;
    if (std::fclose(g_file) != 0)
        std::fprintf(stderr, "zorva: the recording's end was not written: %s (%s)\n", g_shownPath,
                     std::strerror(errno ? errno : EIO));
    g_file = nullptr;
    platform::SetGameTaps(nullptr);
}

void DiscardRecording() {
    if (!g_file) return;
    std::fclose(g_file);
    g_file = nullptr;
    platform::SetGameTaps(nullptr);
    g_aside = false;
    if (g_path[0]) std::remove(g_path);
    g_path[0] = '\0';
}

bool Recording() { return g_file != nullptr; }

}  // namespace replay
