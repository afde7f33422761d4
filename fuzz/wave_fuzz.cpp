// The wave parser and the sound objects over any bytes: the chunks found,
// a sound object of three buffers made from them, played (once looping,
// once panned and quietened) and mixed for a few milliseconds, restored
// after a loss and stopped. Each input is read as a compiled-in resource
// and as a file.

#include <cstddef>
#include <cstdint>

#include "app/startup.h"
#include "fuzz/fuzz_input.h"
#include "hosts/headless/headless.h"
#include "sound/dsound/dsound.h"
#include "sound/sound_state.h"
#include "sound/sound_object.h"
#include "sound/wave_image.h"

namespace {

constexpr char kName[] = "FUZZWAVE";

LPDIRECTSOUND g_device = nullptr;  // the game's own, from its start-up

void UseEveryWay(const uint8_t* data, size_t size, bool asResource) {
    const WAVEFORMATEX* format = nullptr;
    const uint8_t* samples = nullptr;
    uint32_t count = 0;
    const int32_t parsed = ParseWaveImage(data, size, &format, &samples, &count);
    // Whatever the parser hands out lies inside the image.
    if (parsed) {
        fuzz::Require(samples >= data && samples + count <= data + size);
        fuzz::Require(reinterpret_cast<const uint8_t*>(format) >= data &&
                      reinterpret_cast<const uint8_t*>(format) + WAVE_FORMAT_HEAD_SIZE <=
                          data + size);
    }
    const int32_t found = FindWaveResource(nullptr, kName, &format, &samples, &count);
    if (asResource) fuzz::Require(found == parsed);

    SoundObject* object = CreateSoundObject(g_device, kName, 3);
    if (!object) return;
    PlaySoundObject(object, 0);
    LPDIRECTSOUNDBUFFER second = PickPlaybackBuffer(object);
    if (second) {
        second->SetPan(-2500);
        second->SetVolume(-1200);
        second->Play(0, 0, 0);
    }
    headless::AdvanceTicks(7);
    LoseAllSoundBuffers();
    PlaySoundObject(object, 0);  // restores and refills the lost buffer
    headless::AdvanceTicks(5);
    StopSoundObject(object);
    DestroySoundObject(object);

    SoundObject* looping = CreateSoundObject(g_device, kName, 1);
    if (looping) {
        PlaySoundObject(looping, DSBPLAY_LOOPING);
        headless::AdvanceTicks(9);
        DestroySoundObject(looping);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::EnterScratchFolder(argc, argv);
    headless::SetTicks(1000000);
    // The game's start-up, as the program runs it: window, display, sound.
    fuzz::Require(InitApplication(1) != 0);
    g_device = SoundDevice;
    fuzz::Require(g_device != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ServeAsResource(kName, platform::ResourceType::Wave, data, size);
    UseEveryWay(data, size, true);
    fuzz::ServeAsFile(kName, data, size);
    UseEveryWay(data, size, false);
    return 0;
}
