#include "sim/object_pool.h"

#include "sim/animation.h"
#include "sim/trig.h"

ObjectPool::ObjectPool() : slots{} { ClearPool(); }

void ObjectPool::ClearPool() {
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
        GameObject& o = slots[i];
        o.active = 0;
        o.anim = ANIM_NONE;
        // Free slots are parked where nothing reads them.
        o.x = static_cast<double>((20 * i) % 640 + 10);
        o.y = static_cast<double>(2 * i + 10);
    }
}

int32_t ObjectPool::SpawnObject(double x, double y, double speed, int32_t angleDegrees,
                                int32_t kind, int32_t subtype, int32_t lifetime) {
    int32_t slot = -1;
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
        if (slots[i].active == 0) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return -1;

    GameObject& o = slots[slot];
    o.lifetime = lifetime;
    o.subtype = subtype;
    o.kind = kind;
    o.active = 1;
    o.y = y;
    o.x = x;
    o.speed = speed;
    o.angle = angleDegrees / DEGREES_PER_RADIAN;
    const TrigEntry& trig = TrigOfDegrees(angleDegrees);
    o.vx = trig.cosine * o.speed;
    o.vy = trig.sine * o.speed;
    o.elapsed = 0.0;
    // animTick is not reset: a reused slot keeps its predecessor's count.
    AssignAnimation(slot);
    return slot;
}

void ObjectPool::AssignAnimation(int32_t slot) {
    GameObject& o = slots[slot];
    o.anim = ANIM_NONE;
    o.frame = 0;
    switch (o.kind) {
        case KIND_FIGURE:
            o.anim = ANIM_FIGURE;
            break;
        case KIND_HEADLESS:
            o.anim = ANIM_HEADLESS;
            break;
        case KIND_LEGLESS:
            o.anim = ANIM_LEGLESS;
            break;
        case KIND_BODY_PART:
            if (o.subtype == PART_HEAD) o.anim = ANIM_HEAD;
            if (o.subtype == PART_ARM) o.anim = ANIM_ARM;
            if (o.subtype == PART_LEG) o.anim = ANIM_LEG;
            if (o.subtype == PART_TORSO) o.anim = ANIM_TORSO;
            break;
        case KIND_BLOOD:
            if (o.subtype == BLOOD_SMALL) o.anim = ANIM_BLOOD_SMALL;
            if (o.subtype == BLOOD_MEDIUM) o.anim = ANIM_BLOOD_MEDIUM;
            if (o.subtype == BLOOD_LARGE) o.anim = ANIM_BLOOD_LARGE;
            break;
        default:
            break;
    }
}

int32_t ObjectPool::ActiveCount() const {
    int32_t count = 0;
    for (const GameObject& o : slots) count += o.active == 1 ? 1 : 0;
    return count;
}
