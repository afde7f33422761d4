/*
 * Drops start at or above the top edge, fall ever faster and give their slot back below the floor
 * line; a spawn with all slots taken does nothing.
 */
#include "sim/drops.h"

#include "sim/object_pool.h"
#include "sim/random.h"

namespace {
constexpr double kFloorLine = 480.0;
}

DropPool::DropPool() : drops{} {}

void DropPool::SpawnDrop() {
    for (FallingDrop& d : drops) {
        if (d.active != 0) continue;
        d.x = RandomBelow(640);
        d.y = -RandomBelow(300);
        d.elapsed = 0.0;
        d.active = 1;
        return;
    }
}

void DropPool::UpdateDrops() {
    for (FallingDrop& d : drops) {
        if (d.active != 1) continue;
        d.elapsed = d.elapsed + DROP_TIME_STEP;
        // The time grows before it is used, so the first step already moves the drop: 9.81 * 0.2 *
        // 0.2, about 0.39 pixels.
        d.y = (GRAVITY * d.elapsed) * DROP_TIME_STEP + d.y;
        if (d.y > kFloorLine) d.active = 0;
    }
}

int32_t DropPool::FallingCount() const {
    int32_t count = 0;
    for (const FallingDrop& d : drops) count += d.active == 1 ? 1 : 0;
    return count;
}
