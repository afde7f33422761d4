// The sound mixer on the game's own device and sounds: one output period
// with nothing playing, one with eight voices, and a tenth of a second of
// every voice of the game as the headless back end mixes it.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/globals.h"
#include "bench/game_once.h"
#include "hosts/headless/headless.h"
#include "sound/sound.h"
#include "sound/sound_state.h"
#include "store/options.h"

namespace {

// One period of the SDL host's output at 44100 Hz.
constexpr int kPeriodFrames = 512;
int16_t g_period[2 * kPeriodFrames];

const int32_t kEightSlots[] = {SND_SHOT,   SND_RELOAD,  SND_EMPTY,    SND_CRY,
                               SND_SELECT, SND_RATCHET, SND_FAREWELL, SND_WELCOME};

bool SoundReady(benchmark::State& state) {
    StartGameOnce();
    if (options.soundAvailable != 1 || !SoundDevice) {
        state.SkipWithError("no sound device");
        return false;
    }
    return true;
}

// Stops every voice and mixes until the output has gone quiet.
void Quieten() {
    for (SoundObject* object : SoundTable)
        if (object) StopSoundObject(object);
    for (int i = 0; i < 8; ++i) SoundDevice->Mix(g_period, kPeriodFrames);
}

void BM_MixerSilentPeriod(benchmark::State& state) {
    if (!SoundReady(state)) return;
    Quieten();
    for (auto _ : state) {
        SoundDevice->Mix(g_period, kPeriodFrames);
        benchmark::DoNotOptimize(g_period);
    }
    state.SetItemsProcessed(state.iterations() * kPeriodFrames);
}
BENCHMARK(BM_MixerSilentPeriod);

// Eight of the game's sounds, each looping on its first buffer, so every
// period mixes exactly eight voices.
void BM_MixerEightVoicesPeriod(benchmark::State& state) {
    if (!SoundReady(state)) return;
    Quieten();
    for (int32_t slot : kEightSlots) {
        SoundObject* object = SoundTable[slot];
        if (!object || object->buffers[0]->Play(0, 0, DSBPLAY_LOOPING) != DS_OK) {
            state.SkipWithError("a sound is missing");
            return;
        }
    }
    for (auto _ : state) {
        SoundDevice->Mix(g_period, kPeriodFrames);
        benchmark::DoNotOptimize(g_period);
    }
    Quieten();
    state.SetItemsProcessed(state.iterations() * kPeriodFrames);
}
BENCHMARK(BM_MixerEightVoicesPeriod);

void BM_MixTenthSecondAllVoices(benchmark::State& state) {
    if (!SoundReady(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t slot : kEightSlots) PlaySound(slot, 100, 200);
        state.ResumeTiming();
        headless::AdvanceTicks(100);
    }
    state.SetItemsProcessed(state.iterations() * 4410);  // frames mixed
}
BENCHMARK(BM_MixTenthSecondAllVoices);

}  // namespace
