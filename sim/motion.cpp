// One simulation step for the pool.

#include "sim/animation.h"
#include "sim/emitters.h"
#include "sim/object_pool.h"
#include "sim/random.h"

namespace {

constexpr double kRemovalLine = 500.0;
constexpr double kLeftWall = 5.0;
constexpr double kRightWall = 635.0;
constexpr double kBounceFactor = -0.5;

// One blood dot at the emitter's position. The random numbers are drawn in
// the order lifetime, angle, speed; an unknown type emits as a trail.
void Emit(ObjectPool& pool, const GameObject& from, int32_t emitterType) {
    const bool known = emitterType >= 0 && emitterType < EMITTER_TYPES;
    const EmitterRange& range = EmitterRanges[known ? emitterType : EMIT_TRAIL];
    const int32_t lifetime = RandomBelow(range.lifetimeRange);
    int32_t angle = range.angleBase;
    if (range.angleRange != 0) angle += RandomBelow(range.angleRange);
    int32_t speed = range.speedBase;
    if (range.speedRange != 0) speed += RandomBelow(range.speedRange);
    pool.SpawnObject(from.x, from.y, speed, angle, KIND_BLOOD, BLOOD_DOT, lifetime);
}

}  // namespace

void ObjectPool::UpdateObjects() {
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
        GameObject& o = slots[i];
        if (o.active != 1) continue;

        if (o.anim != ANIM_NONE) {
            const AnimationDef& def = AnimationTable[o.anim];
            ++o.animTick;
            if (o.animTick >= def.ticksPerFrame) {
                o.animTick = 0;
                ++o.frame;
                if (o.frame >= def.frameCount) o.frame = 0;
            }
        }

        // An object removed here still moves, bounces and emits in this pass.
        if (o.lifetime > 0) {
            --o.lifetime;
            if (o.lifetime == 0) FreeSlot(i);
        }

        o.elapsed = o.elapsed + TIME_STEP;
        o.x = o.vx * TIME_STEP + o.x;
        o.y = o.y - (o.vy * TIME_STEP - (GRAVITY * o.elapsed) * TIME_STEP);

        if (o.y > kRemovalLine) FreeSlot(i);

        if ((o.x < kLeftWall && o.vx < 0.0) || (o.x > kRightWall && o.vx > 0.0))
            o.vx = o.vx * kBounceFactor;

        // The slot's animation is read afresh for every row: an emitted dot
        // may have taken this very slot if the object just left it.
        for (const EmitterRule& rule : EmitterTable) {
            if (rule.animKey - 1 == o.anim) Emit(*this, o, rule.emitterType);
        }
    }
}
