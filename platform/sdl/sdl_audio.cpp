// Audio output through SDL: one stereo 16-bit stream whose frames the game's
// mixer writes from SDL's audio thread.

#include <SDL.h>

#include "platform/backend.h"

namespace {

SDL_AudioDeviceID g_device = 0;
backend::AudioCallback g_callback = nullptr;
void* g_user = nullptr;

void SDLCALL FillStream(void*, Uint8* stream, int length) {
    constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(int16_t));
    g_callback(g_user, reinterpret_cast<int16_t*>(stream), length / kFrameBytes);
}

// About 12 ms of sound per callback: a shot is heard within a frame or so,
// and the audio thread still wakes only ~90 times a second.
Uint16 BufferFrames(int sampleRate) { return sampleRate > 24000 ? 512 : 256; }

}  // namespace

namespace backend {

bool OpenAudio(int sampleRate, AudioCallback callback, void* user) {
    if (g_device != 0 || !callback || sampleRate <= 0) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;

    g_callback = callback;
    g_user = user;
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

void LockAudio() {
    if (g_device != 0) SDL_LockAudioDevice(g_device);
}

void UnlockAudio() {
    if (g_device != 0) SDL_UnlockAudioDevice(g_device);
}

void CloseAudio() {
    if (g_device == 0) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    g_callback = nullptr;
    g_user = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace backend
