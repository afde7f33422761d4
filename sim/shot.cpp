#include "sim/shot.h"

#include <cstdlib>

#include "sim/game_object.h"
#include "sim/object_pool.h"
#include "sim/random.h"

namespace {

// Every helper draws its random numbers into locals first, so the order of
// the draws is the order written, not an order of argument evaluation.

// One kind of blood a hit sprays: `count` particles, each with a lifetime
// below lifetimeRange, a subtype from subtypeBase on, a random direction and
// a speed from speedBase on.
struct BloodSpray {
    int32_t count;
    int32_t lifetimeRange;
    int32_t subtypeBase;
    int32_t subtypeRange;
    int32_t speedBase;
    int32_t speedRange;
};

// A head bursting: fast plain dots (subtypes 8 to 10), then a few slow drops.
constexpr BloodSpray kHeadBurst[] = {
    {BURST_SIZE, 80, 8, 3, 0, 50},
    {BURST_SIZE / 3, 80, BLOOD_DOT, 3, 3, 10},
};
// A slow spray of all four blood sizes.
constexpr BloodSpray kSlowSpray[] = {{BURST_SIZE / 2, 80, BLOOD_DOT, 4, 3, 10}};
// A fast spray of all four blood sizes.
constexpr BloodSpray kFastSpray[] = {{BURST_SIZE / 2, 80, BLOOD_DOT, 4, 3, 100}};

// The sprays are template arguments so that their ranges are constants: the
// remainders become multiplications instead of divisions, which made up
// most of a shot into a crowd.
template <const auto& sprays>
void Spray(ObjectPool& pool, double x, double y) {
    for (const BloodSpray& spray : sprays) {
        for (int32_t i = 0; i < spray.count; ++i) {
            // Drawn in this order: lifetime, subtype, angle, speed.
            const RandomFour r = NextFourRandom();
            const int32_t lifetime = r.next[0] % spray.lifetimeRange;
            const int32_t subtype = spray.subtypeBase + r.next[1] % spray.subtypeRange;
            const int32_t angle = r.next[2] % 360;
            const int32_t speed = spray.speedBase + r.next[3] % spray.speedRange;
            pool.SpawnObject(x, y, speed, angle, KIND_BLOOD, subtype, lifetime);
        }
    }
}

void SpawnPart(ObjectPool& pool, double x, double y, int32_t part) {
    int32_t angle;
    int32_t speed;
    if (part == PART_HEAD) {
        angle = 40 + RandomBelow(100);  // a head flies upwards
        speed = 10 + RandomBelow(90);
    } else {
        angle = RandomBelow(360);
        speed = RandomBelow(60);
    }
    pool.SpawnObject(x, y, speed, angle, KIND_BODY_PART, part, 0);
}

// What each torn-apart body sets free, in spawn order.
constexpr int32_t kFigureParts[] = {PART_HEAD, PART_ARM, PART_ARM, PART_LEG, PART_LEG, PART_TORSO};
constexpr int32_t kHeadlessParts[] = {PART_ARM, PART_ARM, PART_LEG, PART_LEG, PART_TORSO};
constexpr int32_t kLeglessParts[] = {PART_HEAD, PART_ARM, PART_ARM, PART_TORSO};

template <size_t N>
void SpawnParts(ObjectPool& pool, double x, double y, const int32_t (&parts)[N]) {
    for (int32_t part : parts) SpawnPart(pool, x, y, part);
}

bool IsDebris(int32_t kind) {
    return kind == KIND_BODY_PART || kind == KIND_HEADLESS || kind == KIND_LEGLESS;
}

// A hit on a body part or a damaged body: what it sets free, then the object
// is gone; returns its points. The slot is freed only after the spawns, so
// no debris lands in it.
int32_t BreakDebris(ObjectPool& pool, int32_t slot) {
    GameObject& o = pool.slots[slot];
    const double x = o.x;
    const double y = o.y;
    int32_t points;
    if (o.kind == KIND_BODY_PART && o.subtype == PART_HEAD) {
        points = POINTS_HEAD_PART;
        Spray<kHeadBurst>(pool, x, y);
    } else if (o.kind == KIND_BODY_PART) {
        points = POINTS_OTHER_PART;
        Spray<kSlowSpray>(pool, x, y);
    } else if (o.kind == KIND_HEADLESS) {
        points = POINTS_DAMAGED_BODY;
        SpawnParts(pool, x, y, kHeadlessParts);
        Spray<kSlowSpray>(pool, x, y);
        Spray<kFastSpray>(pool, x, y);
    } else {  // KIND_LEGLESS: no blood of its own
        points = POINTS_DAMAGED_BODY;
        SpawnParts(pool, x, y, kLeglessParts);
    }
    pool.FreeSlot(slot);
    return points;
}

// The shot must lie from 8 pixels left to 8 right of the object's position
// and from 16 above to 2 below it, all in whole pixels.
bool InHitWindow(const GameObject& o, int32_t shotX, int32_t shotY) {
    const int32_t x = static_cast<int32_t>(o.x);
    const int32_t y = static_cast<int32_t>(o.y);
    return std::abs(x - shotX) < 9 && std::abs((y - 7) - shotY) < 10;
}

}  // namespace

void ShatterObject(ObjectPool& pool, int32_t slot, int32_t type) {
    GameObject& o = pool.slots[slot];
    const double x = o.x;
    const double y = o.y;
    switch (type) {
        case SHATTER_HEAD:
            o.kind = KIND_HEADLESS;
            pool.AssignAnimation(slot);
            Spray<kHeadBurst>(pool, x, y);
            break;
        case SHATTER_LEGS:
            o.kind = KIND_LEGLESS;
            pool.AssignAnimation(slot);
            Spray<kSlowSpray>(pool, x, y);
            break;
        case SHATTER_BODY:
            SpawnParts(pool, x, y, kFigureParts);
            Spray<kSlowSpray>(pool, x, y);
            Spray<kFastSpray>(pool, x, y);
            // Freed only now, so none of its debris lands in its own slot.
            pool.FreeSlot(slot);
            break;
        default:
            break;
    }
}

ShotOutcome ResolveShot(ObjectPool& pool, double shotX, double shotY) {
    ShotOutcome outcome{};
    outcome.holeX = static_cast<int32_t>(shotX);
    outcome.holeY = static_cast<int32_t>(shotY);
    const int32_t sx = outcome.holeX;
    const int32_t sy = outcome.holeY;

    // While set, debris cannot be hit; figures always can.
    int32_t hitLatch = 0;
    for (int32_t slot = 0; slot < OBJECT_POOL_SIZE; ++slot) {
        GameObject& o = pool.slots[slot];
        if (o.active != 1) continue;
        // The zone uses the exact position, the window the whole pixels.
        const double dy = shotY - o.y;
        const bool inWindow = InHitWindow(o, sx, sy);
        // Of the debris in the window only the first is hit, until a figure
        // hit clears the latch.
        if (hitLatch == 0 && IsDebris(o.kind) && inWindow) {
            outcome.points += BreakDebris(pool, slot);
            hitLatch = 1;
        }
        if (o.kind == KIND_FIGURE && inWindow) {
            if (dy < -10.0) {
                ShatterObject(pool, slot, SHATTER_HEAD);
                outcome.points += POINTS_HEAD_ZONE;
                outcome.headHits += 1;
            } else if (dy <= -4.0) {
                ShatterObject(pool, slot, SHATTER_BODY);
                outcome.points += POINTS_BODY_ZONE;
                outcome.bodyHits += 1;
            } else {
                ShatterObject(pool, slot, SHATTER_LEGS);
                outcome.points += POINTS_LEG_ZONE;
                outcome.legHits += 1;
            }
            outcome.hits += 1;
            hitLatch = 0;
        }
    }
    return outcome;
}
