#pragma once
// The scenes the benchmarks measure: a full pool of the kinds a busy round
// holds, and the blits one frame of it makes.

#include <cstdint>

#include "sim/object_pool.h"

namespace bench {

// 500 objects in flight: figures, headless and legless bodies, body parts
// (which trail blood) and blood of every size, spread over the screen. The
// pool is full, so every emitter's spawn fails, as in a crowded round.
// `shift` moves every object by that many pixels, so two scenes with
// different shifts give frames that differ everywhere objects are.
void FillStandardMix(ObjectPool& pool, int shift);

// The same mix, every object placed so that a shot at (kShotX, kShotY)
// hits it: figures in the body zone.
void FillUnderCrosshair(ObjectPool& pool);
constexpr int kShotX = 320;
constexpr int kShotY = 240;

// One sprite copy of a frame: where it goes and which sprite.
struct Blit {
    int32_t x, y, sprite;
};
constexpr int kMaxBlits = 700;

// The sprites one playing frame draws after the background, in order: the
// HUD line, the pool's objects, the crosshair and the shells. Mirrors the
// frame's own drawing, so an SDL program can make the same copies.
int CollectFrameBlits(const ObjectPool& pool, const char* hudLine, int32_t crossX, int32_t crossY,
                      int32_t crosshairStyle, int32_t shells, Blit* out);

}  // namespace bench
