// Audio output on Windows: the game's mixer pulled by a waveOut device from
// a thread of its own. Four buffers of 10 ms each are queued; a buffer the
// device has played is filled again at once, so a new sound is heard within
// about 40 ms. Without a device OpenAudio fails and the game runs silently.

#include "hosts/windows/win_host.h"

#include <mmsystem.h>

#include <cstdint>

#include "platform/host.h"

namespace {

constexpr int kBufferCount = 4;
constexpr int kBufferMs = 10;
constexpr int kMaxBufferFrames = 48000 * kBufferMs / 1000;
constexpr int kChannels = 2;

HWAVEOUT g_device = nullptr;
bool g_keepClosed = false;  // a replay of a game recorded without a device
HANDLE g_wake = nullptr;    // set by the device whenever a buffer is done
HANDLE g_thread = nullptr;
volatile LONG g_stop = 0;
CRITICAL_SECTION g_lock;
bool g_lockReady = false;
host::AudioCallback g_callback = nullptr;
void* g_user = nullptr;
int g_bufferFrames = 0;
WAVEHDR g_headers[kBufferCount];
int16_t g_samples[kBufferCount][kMaxBufferFrames * kChannels];

void Fill(WAVEHDR& header) {
    EnterCriticalSection(&g_lock);
    g_callback(g_user, reinterpret_cast<int16_t*>(header.lpData), g_bufferFrames);
    LeaveCriticalSection(&g_lock);
    waveOutWrite(g_device, &header, sizeof header);
}

DWORD WINAPI FeedDevice(void*) {
    for (WAVEHDR& header : g_headers) Fill(header);
    while (!InterlockedCompareExchange(&g_stop, 0, 0)) {
        WaitForSingleObject(g_wake, INFINITE);
        for (WAVEHDR& header : g_headers) {
            if (InterlockedCompareExchange(&g_stop, 0, 0)) break;
            if (header.dwFlags & WHDR_DONE) {
                header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
                Fill(header);
            }
        }
    }
    return 0;
}

void Release() {
    if (g_device) {
        waveOutReset(g_device);
        for (WAVEHDR& header : g_headers)
            if (header.dwFlags & WHDR_PREPARED)
                waveOutUnprepareHeader(g_device, &header, sizeof header);
        waveOutClose(g_device);
    }
    if (g_wake) CloseHandle(g_wake);
    g_device = nullptr;
    g_wake = nullptr;
    g_callback = nullptr;
    g_user = nullptr;
}

}  // namespace

namespace host {

bool OpenAudio(int sampleRate, AudioCallback callback, void* user) {
    if (g_keepClosed) return false;
    if (g_device || !callback || sampleRate <= 0 || sampleRate > 48000) return false;
    if (!g_lockReady) {
        InitializeCriticalSection(&g_lock);
        g_lockReady = true;
    }
    g_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!g_wake) return false;

    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kChannels;
    format.nSamplesPerSec = static_cast<DWORD>(sampleRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = kChannels * sizeof(int16_t);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    if (waveOutOpen(&g_device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(g_wake), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        g_device = nullptr;
        Release();
        return false;
    }
    g_callback = callback;
    g_user = user;
    g_bufferFrames = sampleRate * kBufferMs / 1000;
    for (int i = 0; i < kBufferCount; ++i) {
        WAVEHDR& header = g_headers[i];
        header = WAVEHDR{};
        header.lpData = reinterpret_cast<LPSTR>(g_samples[i]);
        header.dwBufferLength = static_cast<DWORD>(g_bufferFrames * format.nBlockAlign);
        if (waveOutPrepareHeader(g_device, &header, sizeof header) != MMSYSERR_NOERROR) {
            Release();
            return false;
        }
    }
    g_stop = 0;
    g_thread = CreateThread(nullptr, 0, FeedDevice, nullptr, 0, nullptr);
    if (!g_thread) {
        Release();
        return false;
    }
    SetThreadPriority(g_thread, THREAD_PRIORITY_HIGHEST);
    return true;
}

void LockAudio() {
    if (g_device) EnterCriticalSection(&g_lock);
}

void UnlockAudio() {
    if (g_device) LeaveCriticalSection(&g_lock);
}

// What this host mixes goes to a loudspeaker.
bool AudioHeard() { return true; }

// A buffer handed to waveOut stays with the device until played.
bool OfferAudioTakeBack(AudioTakeBack) { return false; }

void CloseAudio() {
    if (!g_device) return;
    InterlockedExchange(&g_stop, 1);
    SetEvent(g_wake);
    WaitForSingleObject(g_thread, INFINITE);
    CloseHandle(g_thread);
    g_thread = nullptr;
    Release();
}

}  // namespace host

namespace winhost {

void KeepAudioClosed() { g_keepClosed = true; }

}  // namespace winhost
