// The simulation under load: one step over a full pool of the usual mix, and
// one shot that hits every object of a full pool.

#include <benchmark/benchmark.h>

#include "app/globals.h"
#include "bench/game_once.h"
#include "bench/scene.h"
#include "sim/object_pool.h"
#include "sim/random.h"
#include "sim/shot.h"

namespace {

void BM_SimulationStep500(benchmark::State& state) {
    static ObjectPool scene;
    bench::FillStandardMix(scene, 0);
    for (auto _ : state) {
        state.PauseTiming();
        objectPool = scene;
        randomGenerator.seed = 1;
        state.ResumeTiming();
        objectPool.UpdateObjects();
        benchmark::DoNotOptimize(objectPool.slots[0].y);
    }
}
BENCHMARK(BM_SimulationStep500);

void BM_ShotFullPoolWorst(benchmark::State& state) {
    StartGameOnce();
    static ObjectPool scene;
    bench::FillUnderCrosshair(scene);
    for (auto _ : state) {
        state.PauseTiming();
        objectPool = scene;
        randomGenerator.seed = 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ResolveShot(objectPool, bench::kShotX, bench::kShotY));
        benchmark::DoNotOptimize(objectPool.slots[0].active);
    }
}
BENCHMARK(BM_ShotFullPoolWorst);

}  // namespace
