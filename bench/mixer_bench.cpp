// The sound mixer: every voice of the game sounding at once, mixed on the
// headless output for a tenth of a second of virtual time.

#include <benchmark/benchmark.h>

#include "app/globals.h"
#include "bench/game_once.h"
#include "platform/headless/headless.h"
#include "sound/sound.h"
#include "store/options.h"

namespace {

void BM_MixTenthSecondAllVoices(benchmark::State& state) {
    StartGameOnce();
    if (options.soundAvailable != 1) {
        state.SkipWithError("no sound device");
        return;
    }
    const int32_t slots[] = {SND_SHOT, SND_RELOAD, SND_EMPTY, SND_CRY,     SND_SELECT,
                             SND_RATCHET, SND_FAREWELL, SND_WELCOME};
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t slot : slots) PlaySound(slot, 100, 200);
        state.ResumeTiming();
        headless::AdvanceTicks(100);
    }
    state.SetItemsProcessed(state.iterations() * 4410);  // frames mixed
}
BENCHMARK(BM_MixTenthSecondAllVoices);

}  // namespace
