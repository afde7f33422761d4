// The simulation under load: one step over a full pool of the usual mix, and
// one shot that hits every object of a full pool.

#include <benchmark/benchmark.h>

#include "bench/scene.h"
#include "sim/object_pool.h"
#include "sim/random.h"
#include "sim/shot.h"

namespace {

// Pools are large: kept static, copied in while the clock is stopped.
ObjectPool g_scene;
ObjectPool g_work;

void BM_SimulationStep500(benchmark::State& state) {
    bench::FillStandardMix(g_scene, 0);
    for (auto _ : state) {
        state.PauseTiming();
        g_work = g_scene;
        randomGenerator.seed = 1;
        state.ResumeTiming();
        g_work.UpdateObjects();
        benchmark::DoNotOptimize(g_work.slots[0].y);
    }
}
BENCHMARK(BM_SimulationStep500);

// Resolution only: the hole and the sounds the outcome names are the
// game's to draw and play.
void BM_ShotFullPoolWorst(benchmark::State& state) {
    bench::FillUnderCrosshair(g_scene);
    for (auto _ : state) {
        state.PauseTiming();
        g_work = g_scene;
        randomGenerator.seed = 1;
        state.ResumeTiming();
        const ShotOutcome outcome = ResolveShot(g_work, bench::kShotX, bench::kShotY);
        benchmark::DoNotOptimize(outcome.points);
        benchmark::DoNotOptimize(g_work.slots[0].active);
    }
}
BENCHMARK(BM_ShotFullPoolWorst);

}  // namespace
