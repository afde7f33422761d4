// The frame and the simulation step under load: a full pool of flying
// objects, drawn every frame. Runs the real game on the headless back end.

#include <benchmark/benchmark.h>

#include "app/globals.h"
#include "app/frame.h"
#include "app/game_flow.h"
#include "app/round_stats.h"
#include "bench/game_once.h"
#include "platform/headless/headless.h"
#include "sim/object_pool.h"
#include "sim/random.h"

namespace {

// A round scene with every slot in use: figures, parts and blood spread over
// the screen, all alive for the whole run.
void FillPool() {
    objectPool.ClearPool();
    randomGenerator.seed = 1;
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
        const int32_t kind = i % 5 == 0 ? KIND_FIGURE : i % 5 == 1 ? KIND_BODY_PART : KIND_BLOOD;
        const int32_t subtype = kind == KIND_BODY_PART ? i % 4 : kind == KIND_BLOOD ? i % 4 : 0;
        objectPool.SpawnObject(20 + (i * 37) % 600, 40 + (i * 53) % 400, 0, 0, kind, subtype, 0);
    }
}

void BM_RunFrameFullPool(benchmark::State& state) {
    StartGameOnce();
    gameFlow.state = STATE_PLAYING;
    roundStats.Reset();
    FillPool();
    RunFrame();  // the background follows the state once
    for (auto _ : state) {
        // Keep the scene steady: park everything back where it started
        // every 100 frames so objects do not fall away.
        if (state.iterations() % 100 == 0) FillPool();
        headless::AdvanceTicks(21);  // the 20-ms clock fires every frame
        RunFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunFrameFullPool);

void BM_UpdateObjectsFullPool(benchmark::State& state) {
    ObjectPool pool;
    for (auto _ : state) {
        state.PauseTiming();
        pool.ClearPool();
        for (int i = 0; i < OBJECT_POOL_SIZE; ++i)
            pool.SpawnObject(20 + (i * 37) % 600, 40 + (i * 53) % 400, 50, i % 360, KIND_BODY_PART,
                             i % 4, 0);
        state.ResumeTiming();
        pool.UpdateObjects();
        benchmark::DoNotOptimize(pool.slots[0].y);
    }
}
BENCHMARK(BM_UpdateObjectsFullPool);

void BM_MenuFrame(benchmark::State& state) {
    StartGameOnce();
    gameFlow.state = STATE_MENU;
    RunFrame();
    for (auto _ : state) {
        headless::AdvanceTicks(16);
        RunFrame();
    }
}
BENCHMARK(BM_MenuFrame);

}  // namespace
