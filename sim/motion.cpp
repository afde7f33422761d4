// One simulation step for the pool, and drawing it.

#include "gfx/sprites.h"
#include "sim/animation.h"
#include "sim/emitters.h"
#include "sim/object_pool.h"
#include "sim/random.h"

const EmitterRule EmitterTable[EMITTER_ROWS] = {
    {2, EMIT_FOUNTAIN},  // ANIM_HEADLESS
    {3, EMIT_TRAIL},     // ANIM_HEAD
    {4, EMIT_TRAIL},     // ANIM_BLOOD_SMALL
    {5, EMIT_TRAIL},     // ANIM_BLOOD_MEDIUM
    {6, EMIT_DRIBBLE},   // ANIM_BLOOD_LARGE
    {7, EMIT_JET},       // ANIM_LEGLESS
    {8, EMIT_TRAIL},     // ANIM_ARM
    {9, EMIT_TRAIL},     // ANIM_LEG
    {10, EMIT_TRAIL},    // ANIM_TORSO
};

namespace {

constexpr double kRemovalLine = 500.0;
constexpr double kLeftWall = 5.0;
constexpr double kRightWall = 635.0;
constexpr double kBounceFactor = -0.5;

// One blood dot at the emitter's position. The random numbers are drawn in
// the order lifetime, angle, speed.
void Emit(ObjectPool& pool, const GameObject& from, int32_t emitterType) {
    int32_t lifetime = 0;
    int32_t angle = 0;
    int32_t speed = 0;
    switch (emitterType) {
        case EMIT_FOUNTAIN:
            lifetime = RandomBelow(20);
            angle = 45 + RandomBelow(90);
            speed = RandomBelow(50);
            break;
        case EMIT_DRIBBLE:
            lifetime = RandomBelow(20);
            angle = 250 + RandomBelow(40);
            speed = RandomBelow(10);
            break;
        case EMIT_JET:
            lifetime = RandomBelow(20);
            angle = 250 + RandomBelow(40);
            speed = 40 + RandomBelow(30);
            break;
        default:  // EMIT_TRAIL and anything unknown
            lifetime = RandomBelow(30);
            break;
    }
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

void ObjectPool::DrawObjects() const {
    for (const GameObject& o : slots) {
        if (o.active != 1) continue;
        int32_t sprite = SPR_BLOOD_DOT;
        if (o.anim != ANIM_NONE) sprite = FrameList[AnimationTable[o.anim].firstFrame + o.frame];
        DrawSprite(static_cast<int32_t>(o.x) - 7, static_cast<int32_t>(o.y) - 15, sprite);
    }
}
