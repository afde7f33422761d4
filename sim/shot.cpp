#include "sim/shot.h"

#include <cstdlib>

#include "app/round_stats.h"
#include "gfx/sprites.h"
#include "sim/game_object.h"
#include "sim/object_pool.h"
#include "sim/random.h"
#include "sound/sound.h"

namespace {

// Every helper draws its random numbers into locals first, so the order of
// the draws is the order written, not an order of argument evaluation.

void SpawnBlood(double x, double y, int32_t lifetimeRange, int32_t subtypeBase,
                int32_t subtypeRange, int32_t speedBase, int32_t speedRange) {
    const int32_t lifetime = RandomBelow(lifetimeRange);
    const int32_t subtype = subtypeBase + RandomBelow(subtypeRange);
    const int32_t angle = RandomBelow(360);
    const int32_t speed = speedBase + RandomBelow(speedRange);
    objectPool.SpawnObject(x, y, speed, angle, KIND_BLOOD, subtype, lifetime);
}

// A head bursting: fast plain dots, then a few slow drops.
void SpawnBloodSetA(double x, double y) {
    for (int i = 0; i < BURST_SIZE; ++i) SpawnBlood(x, y, 80, 8, 3, 0, 50);
    for (int i = 0; i < BURST_SIZE / 3; ++i) SpawnBlood(x, y, 80, 0, 3, 3, 10);
}

// A slow spray of all four blood sizes.
void SpawnBloodSetB(double x, double y) {
    for (int i = 0; i < BURST_SIZE / 2; ++i) SpawnBlood(x, y, 80, 0, 4, 3, 10);
}

// A fast spray of all four blood sizes.
void SpawnBloodSetC(double x, double y) {
    for (int i = 0; i < BURST_SIZE / 2; ++i) SpawnBlood(x, y, 80, 0, 4, 3, 100);
}

void SpawnPart(double x, double y, int32_t part) {
    int32_t angle;
    int32_t speed;
    if (part == PART_HEAD) {
        angle = 40 + RandomBelow(100);  // a head flies upwards
        speed = 10 + RandomBelow(90);
    } else {
        angle = RandomBelow(360);
        speed = RandomBelow(60);
    }
    objectPool.SpawnObject(x, y, speed, angle, KIND_BODY_PART, part, 0);
}

// The shot must lie from 8 pixels left to 8 right of the object's position
// and from 16 above to 2 below it, all in whole pixels.
bool InHitWindow(const GameObject& o, int32_t shotX, int32_t shotY) {
    const int32_t x = static_cast<int32_t>(o.x);
    const int32_t y = static_cast<int32_t>(o.y);
    return std::abs(x - shotX) < 9 && std::abs((y - 7) - shotY) < 10;
}

}  // namespace

void ShatterObject(int32_t slot, int32_t type) {
    GameObject& o = objectPool.slots[slot];
    const double x = o.x;
    const double y = o.y;
    switch (type) {
        case SHATTER_HEAD:
            o.kind = KIND_HEADLESS;
            objectPool.AssignAnimation(slot);
            SpawnBloodSetA(x, y);
            break;
        case SHATTER_LEGS:
            o.kind = KIND_LEGLESS;
            objectPool.AssignAnimation(slot);
            SpawnBloodSetB(x, y);
            break;
        case SHATTER_BODY:
            SpawnPart(x, y, PART_HEAD);
            SpawnPart(x, y, PART_ARM);
            SpawnPart(x, y, PART_ARM);
            SpawnPart(x, y, PART_LEG);
            SpawnPart(x, y, PART_LEG);
            SpawnPart(x, y, PART_TORSO);
            SpawnBloodSetB(x, y);
            SpawnBloodSetC(x, y);
            // Freed only now, so none of its debris lands in its own slot.
            o.active = 0;
            break;
        default:
            break;
    }
}

void ResolveShot(double shotX, double shotY) {
    const int32_t sx = static_cast<int32_t>(shotX);
    const int32_t sy = static_cast<int32_t>(shotY);
    DrawSprite(sx - 7, sy - 7, SPR_BULLET_HOLE);

    // While set, debris cannot be hit; figures always can.
    int32_t hitLatch = 0;
    for (int32_t slot = 0; slot < OBJECT_POOL_SIZE; ++slot) {
        GameObject& o = objectPool.slots[slot];
        if (o.active != 1) continue;
        // The zone uses the exact position, the window the whole pixels.
        const double dy = shotY - o.y;
        const bool inWindow = InHitWindow(o, sx, sy);
        const double x = o.x;
        const double y = o.y;

        if (hitLatch == 0 && o.kind == KIND_BODY_PART && inWindow) {
            if (o.subtype == PART_HEAD) {
                roundStats.score += POINTS_HEAD_PART;
                SpawnBloodSetA(x, y);
            } else {
                roundStats.score += POINTS_OTHER_PART;
                SpawnBloodSetB(x, y);
            }
            o.active = 0;
            hitLatch = 1;
        }
        if (hitLatch == 0 && o.kind == KIND_HEADLESS && inWindow) {
            roundStats.score += POINTS_DAMAGED_BODY;
            SpawnPart(x, y, PART_ARM);
            SpawnPart(x, y, PART_ARM);
            SpawnPart(x, y, PART_LEG);
            SpawnPart(x, y, PART_LEG);
            SpawnPart(x, y, PART_TORSO);
            SpawnBloodSetB(x, y);
            SpawnBloodSetC(x, y);
            o.active = 0;
            hitLatch = 1;
        }
        if (hitLatch == 0 && o.kind == KIND_LEGLESS && inWindow) {
            roundStats.score += POINTS_DAMAGED_BODY;
            SpawnPart(x, y, PART_HEAD);
            SpawnPart(x, y, PART_ARM);
            SpawnPart(x, y, PART_ARM);
            SpawnPart(x, y, PART_TORSO);
            o.active = 0;
            hitLatch = 1;
        }
        if (o.kind == KIND_FIGURE && inWindow) {
            if (dy < -10.0) {
                ShatterObject(slot, SHATTER_HEAD);
                roundStats.score += POINTS_HEAD_ZONE;
                roundStats.headHits += 1;
            } else if (dy <= -4.0) {
                ShatterObject(slot, SHATTER_BODY);
                roundStats.score += POINTS_BODY_ZONE;
                roundStats.bodyHits += 1;
            } else {
                PlaySound(SND_CRY, -1, -1);
                ShatterObject(slot, SHATTER_LEGS);
                roundStats.score += POINTS_LEG_ZONE;
            }
            roundStats.hits += 1;
            hitLatch = 0;
        }
    }
}
