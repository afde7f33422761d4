// The headless host: virtual time, no window system, frames kept in memory,
// sound mixed into a file as time advances. Nothing here ever waits.

#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "hosts/headless/headless.h"
#include "platform/json_text.h"

namespace {

uint32_t g_ticks = 0;
void (*g_idleHook)(void*) = nullptr;
void* g_idleUser = nullptr;

bool g_windowOpen = false;
bool g_cursorVisible = true;

uint8_t g_framePixels[host::kScreenWidth * host::kScreenHeight];
host::Rgb g_framePalette[256];
uint64_t g_presents = 0;
bool g_keepFrames = true;

bool g_soundDevice = true;
bool g_audioHeard = true;
host::AudioCallback g_audioCallback = nullptr;
void* g_audioUser = nullptr;
int g_sampleRate = 0;
std::FILE* g_audioSink = nullptr;
uint64_t g_audioFrames = 0;    // the output stream's position, in frames
uint64_t g_framesWritten = 0;  // frames that went to the sink
uint64_t g_audioMillis = 0;    // virtual time the output has been open

// One clock move writes at most a minute of sound to the sink; the rest of
// a longer move (a recorded machine that slept, or a clock that went back
// and so wrapped round by almost 50 days) is mixed but not written, so the
// voices end as they would and the file stays small. The whole file stops
// growing at what a WAV file's 32-bit sizes can say.
constexpr uint64_t kSinkSecondsPerMove = 60;
constexpr uint64_t kSinkMaxFrames = (0xFFFFFFFFull - 36) / 4;
// A stretch mixed without a sink goes to the callback in parts this long.
constexpr uint64_t kSkipPart = 1u << 30;

void MixUpTo(uint64_t frameTarget) {
    constexpr int kChunk = 512;
    int16_t chunk[kChunk * 2];
    const uint64_t perMove = kSinkSecondsPerMove * static_cast<uint64_t>(g_sampleRate);
    uint64_t writable = 0;
    if (g_audioSink && g_framesWritten < kSinkMaxFrames)
        writable =
            perMove < kSinkMaxFrames - g_framesWritten ? perMove : kSinkMaxFrames - g_framesWritten;
    while (g_audioFrames < frameTarget) {
        const uint64_t left = frameTarget - g_audioFrames;
        if (writable == 0) {
            // Mixed and dropped: the mixer's work ends with the last voice.
            const uint64_t part = left < kSkipPart ? left : kSkipPart;
            g_audioCallback(g_audioUser, nullptr, static_cast<int>(part));
            g_audioFrames += part;
            continue;
        }
        const uint64_t room = left < writable ? left : writable;
        const int frames = room < kChunk ? static_cast<int>(room) : kChunk;
        std::memset(chunk, 0, sizeof(chunk));
        g_audioCallback(g_audioUser, chunk, frames);
        std::fwrite(chunk, sizeof(int16_t) * 2, static_cast<size_t>(frames), g_audioSink);
        g_audioFrames += static_cast<uint64_t>(frames);
        g_framesWritten += static_cast<uint64_t>(frames);
        writable -= static_cast<uint64_t>(frames);
    }
}

}  // namespace

namespace headless {

void SetTicks(uint32_t ticks) { g_ticks = ticks; }

void AdvanceTicks(uint32_t milliseconds) {
    g_ticks += milliseconds;
    if (!g_audioCallback) return;
    g_audioMillis += milliseconds;
    MixUpTo(g_audioMillis * static_cast<uint64_t>(g_sampleRate) / 1000u);
}

void SetIdleHook(void (*hook)(void*), void* user) {
    g_idleHook = hook;
    g_idleUser = user;
}

void SetSoundDevice(bool present) { g_soundDevice = present; }
bool AudioOpen() { return g_audioCallback != nullptr; }
int AudioSampleRate() { return g_sampleRate; }
void SetAudioSink(std::FILE* sink) { g_audioSink = sink; }
uint64_t AudioFramesMixed() { return g_audioFrames; }
uint64_t AudioFramesWritten() { return g_framesWritten; }

bool LastFrame(Frame* frame) {
    if (g_presents == 0 || !g_keepFrames) return false;
    if (frame) *frame = Frame{g_framePixels, g_framePalette};
    return true;
}

uint64_t PresentCount() { return g_presents; }
void KeepFrames(bool keep) { g_keepFrames = keep; }
void SetAudioHeard(bool heard) { g_audioHeard = heard; }
bool WindowOpen() { return g_windowOpen; }
bool CursorVisible() { return g_cursorVisible; }

}  // namespace headless

namespace host {

uint32_t Ticks() { return g_ticks; }
int DesktopWidth() { return kScreenWidth; }
int DesktopHeight() { return kScreenHeight; }

bool OpenHostWindow(const char*, const uint8_t*, size_t) {
    g_windowOpen = true;
    return true;
}

void ShowHostWindow() {}
void CloseHostWindow() { g_windowOpen = false; }
void SetCursorVisible(bool visible) { g_cursorVisible = visible; }

void PumpEvents() {
    if (g_idleHook) g_idleHook(g_idleUser);
}

// Virtual time never waits: whatever the script posts next arrives through
// the idle hook of the following turn of the loop.
void WaitEvents() {}

void Present(const uint8_t* pixels, int pitch, const Rgb palette[256]) {
    ++g_presents;
    if (!g_keepFrames) return;
    for (int y = 0; y < kScreenHeight; ++y)
        std::memcpy(g_framePixels + y * kScreenWidth, pixels + static_cast<ptrdiff_t>(y) * pitch,
                    kScreenWidth);
    std::memcpy(g_framePalette, palette, sizeof(g_framePalette));
}

// Virtual time: nothing to wait for between frames.
void PaceFrame() {}

void ShowMessageBox(const char* caption, const char* text) {
    std::fputs("{\"messagebox\":{\"caption\":", stdout);
    platform::WriteJsonString(stdout, caption);
    std::fputs(",\"text\":", stdout);
    platform::WriteJsonString(stdout, text);
    std::fputs("}}\n", stdout);
    std::fflush(stdout);
}

void DebugOutput(const char* text) {
    std::fputs("{\"debug\":", stdout);
    platform::WriteJsonString(stdout, text);
    std::fputs("}\n", stdout);
    std::fflush(stdout);
}

bool OpenAudio(int sampleRate, AudioCallback callback, void* user) {
    if (!g_soundDevice || !callback || sampleRate <= 0) return false;
    g_audioCallback = callback;
    g_audioUser = user;
    g_sampleRate = sampleRate;
    g_audioFrames = 0;
    g_framesWritten = 0;
    g_audioMillis = 0;
    return true;
}

// One thread: the mixer runs inside AdvanceTicks, never beside the game.
void LockAudio() {}
void UnlockAudio() {}

void CloseAudio() { g_audioCallback = nullptr; }
bool AudioHeard() { return g_audioHeard; }

// The driver mixes exactly what virtual time asks for: nothing is queued
// ahead to take back.
bool OfferAudioTakeBack(AudioTakeBack) { return false; }

}  // namespace host
