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

// What each torn-apart body sets free, in spawn order.
constexpr int32_t kFigureParts[] = {PART_HEAD, PART_ARM, PART_ARM, PART_LEG, PART_LEG, PART_TORSO};
constexpr int32_t kHeadlessParts[] = {PART_ARM, PART_ARM, PART_LEG, PART_LEG, PART_TORSO};
constexpr int32_t kLeglessParts[] = {PART_HEAD, PART_ARM, PART_ARM, PART_TORSO};

template <size_t N>
void SpawnParts(double x, double y, const int32_t (&parts)[N]) {
    for (int32_t part : parts) SpawnPart(x, y, part);
}

bool IsDebris(int32_t kind) {
    return kind == KIND_BODY_PART || kind == KIND_HEADLESS || kind == KIND_LEGLESS;
}

// A hit on a body part or a damaged body: its points and what it sets free,
// then the object is gone. The slot is freed only after the spawns, so no
// debris lands in it.
void BreakDebris(int32_t slot) {
    GameObject& o = objectPool.slots[slot];
    const double x = o.x;
    const double y = o.y;
    if (o.kind == KIND_BODY_PART && o.subtype == PART_HEAD) {
        roundStats.score += POINTS_HEAD_PART;
        SpawnBloodSetA(x, y);
    } else if (o.kind == KIND_BODY_PART) {
        roundStats.score += POINTS_OTHER_PART;
        SpawnBloodSetB(x, y);
    } else if (o.kind == KIND_HEADLESS) {
        roundStats.score += POINTS_DAMAGED_BODY;
        SpawnParts(x, y, kHeadlessParts);
        SpawnBloodSetB(x, y);
        SpawnBloodSetC(x, y);
    } else {  // KIND_LEGLESS: no blood of its own
        roundStats.score += POINTS_DAMAGED_BODY;
        SpawnParts(x, y, kLeglessParts);
    }
    objectPool.FreeSlot(slot);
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
            SpawnParts(x, y, kFigureParts);
            SpawnBloodSetB(x, y);
            SpawnBloodSetC(x, y);
            // Freed only now, so none of its debris lands in its own slot.
            objectPool.FreeSlot(slot);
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
        // Of the debris in the window only the first is hit, until a figure
        // hit clears the latch.
        if (hitLatch == 0 && IsDebris(o.kind) && inWindow) {
            BreakDebris(slot);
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
