// InitSound: the sound device, once at start-up.

#include <cstdlib>

#include "platform/fault_injection.h"
#include "sound/acm.h"
#include "sound/sound.h"
#include "sound/sound_state.h"

LPDIRECTSOUND SoundDevice = nullptr;
LPDIRECTSOUNDBUFFER PrimarySoundBuffer = nullptr;
void* SoundFormatBlock = nullptr;

namespace {

// A zero-filled block of global memory, or null when there is none.
void* AllocateZeroed(uint32_t size) {
    if (platform::FaultInjected(platform::Fault::GlobalAlloc)) return nullptr;
    return std::calloc(1, size);
}

}  // namespace

int32_t InitSound(HWND hwnd) {
    SoundFormatBlock = nullptr;
    uint32_t maxFormatSize = 0;
    if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &maxFormatSize) != MMSYSERR_NOERROR)
        return 0;
    SoundFormatBlock = AllocateZeroed(maxFormatSize);
    if (!SoundFormatBlock) {
        MessageBoxA(hwnd, "Out of Memory", "Game Error - Direct Sound", MB_OK);
        return 0;
    }
    // Nothing made before a failure is taken back.
    if (DirectSoundCreate(nullptr, &SoundDevice, nullptr) < 0) return 0;
    if (SoundDevice->SetCooperativeLevel(hwnd, DSSCL_NORMAL) < 0) return 0;
    DSBUFFERDESC desc{};
    desc.dwSize = DSBUFFERDESC_SIZE;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (SoundDevice->CreateSoundBuffer(&desc, &PrimarySoundBuffer, nullptr) < 0) return 0;
    // The output keeps running between effects; what Play answers is not
    // looked at.
    PrimarySoundBuffer->Play(0, 0, DSBPLAY_LOOPING);
    return 1;
}

void ReleaseSound() {
    for (SoundObject*& object : SoundTable) {
        DestroySoundObject(object);
        object = nullptr;
    }
    if (PrimarySoundBuffer) PrimarySoundBuffer->Release();
    PrimarySoundBuffer = nullptr;
    if (SoundDevice) SoundDevice->Release();
    SoundDevice = nullptr;
    std::free(SoundFormatBlock);
    SoundFormatBlock = nullptr;
}
