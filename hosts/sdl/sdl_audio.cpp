// Audio output through SDL: one stereo 16-bit stream whose frames the game's
// mixer writes from SDL's audio thread.

#include "hosts/sdl/sdl_audio.h"

#include <SDL.h>

#include "platform/host.h"

namespace {

SDL_AudioDeviceID g_device = 0;
host::AudioCallback g_callback = nullptr;
void* g_user = nullptr;

// Periods in a row whose every sample was 0; written by the audio thread.
SDL_atomic_t g_silentPeriods;
// The main thread holds the device's lock, so the audio thread waits.
bool g_resting = false;
bool g_keptClosed = false;
constexpr int kQuietPeriodsBeforeRest = 4;

bool AllZero(const int16_t* samples, int count) {
    int16_t any = 0;
    for (int i = 0; i < count; ++i) any |= samples[i];
    return any == 0;
}

void SDLCALL FillStream(void*, Uint8* stream, int length) {
    constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(int16_t));
    int16_t* samples = reinterpret_cast<int16_t*>(stream);
    g_callback(g_user, samples, length / kFrameBytes);
    if (AllZero(samples, length / static_cast<int>(sizeof(int16_t))))
        SDL_AtomicAdd(&g_silentPeriods, 1);
    else
        SDL_AtomicSet(&g_silentPeriods, 0);
}

// 256 frames (5.8 ms at 44100 Hz) per callback: a shot reaches the device
// within a few milliseconds of the click.
Uint16 BufferFrames(int sampleRate) { return sampleRate > 24000 ? 256 : 128; }

}  // namespace

namespace sdlhost {

// The audio thread takes the device's lock around every callback; holding
// it parks that thread without a wake-up until it is let go. SDL's own
// pause would keep the thread feeding silence to the device.
bool RestAudioIfSilent() {
    if (g_device == 0 || g_resting) return true;
    if (SDL_AtomicGet(&g_silentPeriods) < kQuietPeriodsBeforeRest) return false;
    SDL_LockAudioDevice(g_device);
    g_resting = true;
    return true;
}

void KeepAudioClosed() { g_keptClosed = true; }

void WakeAudio() {
    if (!g_resting) return;
    g_resting = false;
    SDL_UnlockAudioDevice(g_device);
}

}  // namespace sdlhost

namespace host {

bool OpenAudio(int sampleRate, AudioCallback callback, void* user) {
    if (g_device != 0 || g_keptClosed || !callback || sampleRate <= 0) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;

    g_callback = callback;
    g_user = user;
    SDL_AtomicSet(&g_silentPeriods, 0);
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = BufferFrames(sampleRate);
    want.callback = FillStream;
    // No changes allowed: SDL converts to whatever the device takes, so the
    // mixer always writes the stream it asked for.
    SDL_AudioSpec have;
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_callback = nullptr;
        g_user = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

// The game is about to change what plays: a resting device runs again.
void LockAudio() {
    if (g_device == 0) return;
    sdlhost::WakeAudio();
    SDL_LockAudioDevice(g_device);
}

void UnlockAudio() {
    if (g_device != 0) SDL_UnlockAudioDevice(g_device);
}

// What this host mixes goes to a loudspeaker.
bool AudioHeard() { return true; }

// The output pulls each period as it needs it: nothing is queued ahead.
bool OfferAudioTakeBack(AudioTakeBack) { return false; }

void CloseAudio() {
    if (g_device == 0) return;
    // Closing waits for the audio thread, which must not be parked on the
    // lock this thread holds.
    sdlhost::WakeAudio();
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    g_callback = nullptr;
    g_user = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace host
