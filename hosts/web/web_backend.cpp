// The browser back end: the clock, the canvas presenter, the window and
// cursor, message boxes and debug text, and the audio feed. One thread:
// everything runs inside the page's turns and event callbacks.

#include <emscripten.h>

#include <cstring>

#include "platform/host.h"
#include "hosts/frame_changes.h"
#include "hosts/web/web_host.h"

namespace {

constexpr uint32_t kClockStart = 1000000;  // the clock never starts at 0

bool g_virtualClock = false;
uint32_t g_virtualTicks = 0;
uint32_t g_pendingAdvance = 0;

platform::CpuFrameConverter g_converter(platform::PixelOrder::RgbaBytes);

host::AudioCallback g_audioCallback = nullptr;
host::AudioTakeBack g_audioTakeBack = nullptr;
void* g_audioUser = nullptr;
int g_sampleRate = 0;
uint64_t g_virtualAudioMs = 0;
uint64_t g_virtualAudioFrames = 0;

// Stay this far ahead of the output: of the order of the desktop's two
// device periods, and more than one display frame, whose turns feed it.
int AheadFrames() { return g_sampleRate * 40 / 1000; }

// Frames at the head of the queue that the worklet may be reading while a
// take-back runs: one render quantum of the Web Audio API, 2.9 ms.
constexpr int kHeadFrames = 128;

constexpr int kChunkFrames = 512;
int16_t g_chunk[kChunkFrames * 2];

// A watched recording's clock: the host's clock reads as the recorded one,
// as in the driver's replay.
bool g_recordedClock = false;
uint32_t g_recordedTicks = 0;

uint64_t g_presents = 0;
bool g_keepAudioClosed = false;

int MixChunk(int frames) {
    std::memset(g_chunk, 0, sizeof(int16_t) * 2 * static_cast<size_t>(frames));
    g_audioCallback(g_audioUser, g_chunk, frames);
    return frames;
}

}  // namespace

namespace webhost {

void UseVirtualClock(uint32_t startTick) {
    g_virtualClock = true;
    g_virtualTicks = startTick;
}

void AdvanceBeforeFrame(uint32_t milliseconds) { g_pendingAdvance = milliseconds; }

void AdvanceVirtualClock(uint32_t milliseconds) {
    g_virtualTicks += milliseconds;
    g_virtualAudioMs += milliseconds;
    FeedAudio();
}

void UseRecordedClock(uint32_t firstTick) {
    g_recordedClock = true;
    g_recordedTicks = firstTick;
}

void AdvanceRecordedClock(uint32_t milliseconds) { g_recordedTicks += milliseconds; }

uint64_t PresentCount() { return g_presents; }

void KeepAudioClosed() { g_keepAudioClosed = true; }

void FeedAudio() {
    if (!g_audioCallback) return;
    if (g_virtualClock) {
        const uint64_t target = g_virtualAudioMs * static_cast<uint64_t>(g_sampleRate) / 1000u;
        while (g_virtualAudioFrames < target) {
            const uint64_t left = target - g_virtualAudioFrames;
            const int frames =
                MixChunk(left < kChunkFrames ? static_cast<int>(left) : kChunkFrames);
            if (zorva_web_audio_buffered() < AheadFrames()) zorva_web_audio_push(g_chunk, frames);
            g_virtualAudioFrames += static_cast<uint64_t>(frames);
        }
        return;
    }
    int want = AheadFrames() - zorva_web_audio_buffered();
    while (want > 0) {
        const int frames = MixChunk(want < kChunkFrames ? want : kChunkFrames);
        if (zorva_web_audio_push(g_chunk, frames) < frames) break;
        want -= frames;
    }
}

void TakeBackQueued() {
    if (!g_audioCallback || !g_audioTakeBack) return;
    const int spare = zorva_web_audio_buffered() - kHeadFrames;
    if (spare <= 0) return;
    const int taken = g_audioTakeBack(g_audioUser, spare);
    if (taken > 0) zorva_web_audio_take_back(taken);
}

void LayOut() {
    int area[4];
    if (zorva_web_picture_area(area)) {
        host::PlaceFrame(host::FitFrameLargest(area[0], area[1], area[2], area[3]));
    } else {
        const int w = zorva_web_window_width();
        const int h = zorva_web_window_height();
        host::SetWindowArea(w, h);
        // The page's buttons go right of the picture or below it; where the
        // picture leaves room for them on neither side, it gives up a band
        // on the right rather than lie under them.
        int aside[2];
        if (zorva_web_aside_size(aside)) {
            const host::FrameRect r = host::CurrentFrameRect();
            if (w - (r.x + r.w) < aside[0] && h - (r.y + r.h) < aside[1])
                host::PlaceFrame(host::FitFrameLargest(0, 0, w - aside[0], h));
        }
    }
    const host::FrameRect r = host::CurrentFrameRect();
    zorva_web_place_canvas(r.x, r.y, r.w, r.h);
}

}  // namespace webhost

namespace host {

uint32_t Ticks() {
    if (g_recordedClock) return g_recordedTicks;
    if (g_virtualClock) return g_virtualTicks;
    return kClockStart + static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

int DesktopWidth() { return zorva_web_window_width(); }
int DesktopHeight() { return zorva_web_window_height(); }

// The canvas is the window: it exists with the page.
bool OpenHostWindow(const char*, const uint8_t*, size_t) {
    webhost::LayOut();
    return true;
}
void ShowHostWindow() {}
void CloseHostWindow() {}

void SetCursorVisible(bool visible) { zorva_web_set_cursor(visible ? 1 : 0); }

// Page events arrive through callbacks between turns; a turn only moves the
// virtual clock when the test pacer asked for a frame.
void PumpEvents() {
    if (g_pendingAdvance == 0) return;
    g_virtualTicks += g_pendingAdvance;
    g_virtualAudioMs += g_pendingAdvance;
    g_pendingAdvance = 0;
    webhost::FeedAudio();
}

// The page never waits: the browser calls the next turn.
void WaitEvents() {}

// Only the rows that changed are converted and put onto the canvas, in
// runs of changed rows (a gap of fewer than kJoinRows unchanged rows goes
// with them, where one call costs less than two); an unchanged frame with
// the same palette puts nothing.
void Present(const uint8_t* pixels, int pitch, const Rgb palette[256]) {
    constexpr int kJoinRows = 16;
    ++g_presents;
    const platform::RowSpan rows = g_converter.Convert(pixels, pitch, palette);
    int first = -1;
    int last = -1;
    for (int y = rows.first; y < rows.end; ++y) {
        if (!g_converter.RowConverted(y)) continue;
        if (first >= 0 && y - last > kJoinRows) {
            zorva_web_present(g_converter.Pixels(), first, last + 1 - first);
            first = -1;
        }
        if (first < 0) first = y;
        last = y;
    }
    if (first >= 0) zorva_web_present(g_converter.Pixels(), first, last + 1 - first);
}

// The browser's animation frame paces the turns.
void PaceFrame() {}

// The page cannot wait for a button: the box stays on the page until
// dismissed while the game goes on as if OK was pressed.
void ShowMessageBox(const char* caption, const char* text) { zorva_web_message_box(caption, text); }

void DebugOutput(const char* text) { zorva_web_debug(text); }

bool OpenAudio(int sampleRate, AudioCallback callback, void* user) {
    if (!callback || sampleRate <= 0 || g_keepAudioClosed) return false;
    if (!zorva_web_audio_open(sampleRate)) return false;
    g_audioCallback = callback;
    g_audioUser = user;
    g_sampleRate = sampleRate;
    g_virtualAudioMs = 0;
    g_virtualAudioFrames = 0;
    return true;
}

// One thread: the mixer only runs inside the page's turns.
void LockAudio() {}
void UnlockAudio() {}

// What this host mixes goes to a loudspeaker.
bool AudioHeard() { return true; }

// The page queues about 40 ms ahead of its output; a press takes back what
// is not about to play (TakeBackQueued). Not on the test pacer's virtual
// clock, whose audio follows virtual time alone.
bool OfferAudioTakeBack(AudioTakeBack takeBack) {
    if (g_virtualClock || !g_audioCallback || !zorva_web_audio_can_take_back()) return false;
    g_audioTakeBack = takeBack;
    return true;
}

void CloseAudio() {
    if (!g_audioCallback) return;
    g_audioCallback = nullptr;
    g_audioTakeBack = nullptr;
    zorva_web_audio_close();
}

}  // namespace host
