/*
 * Hands out and takes back the fixed slots in which a round's objects live. SpawnObject fills the
 * lowest free slot and has AssignAnimation choose its sprites; FreeSlot returns the slot. Both
 * keep the free count and the search hint in step with the active flags, and the next spawn relies
 * on that. Code that writes active directly must update both as well, as ClearPool does.
 */
#include "sim/object_pool.h"

#include <cmath>

#include "sim/animation.h"

ObjectPool::ObjectPool() : slots{}, freeSlots(0), lowestFreeHint(0) { ClearPool(); }

void ObjectPool::ClearPool() {
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
        GameObject& o = slots[i];
        o.active = 0;
        o.anim = ANIM_NONE;
        // Free slots are parked where nothing reads them.
        o.x = static_cast<double>((20 * i) % 640 + 10);
        o.y = static_cast<double>(2 * i + 10);
    }
    freeSlots = OBJECT_POOL_SIZE;
    lowestFreeHint = 0;
}

int32_t ObjectPool::SpawnObject(double x, double y, double speed, double angleDegrees,
                                int32_t kind, int32_t subtype, int32_t lifetime) {
    // The lowest free slot, found from the hint: the same slot a search
    // from slot 0 finds, without walking the slots known to be in use.
    if (freeSlots <= 0) return -1;
    // With slots 0 to 4 in use and the hint at 5, freeing slot 2 moves the hint to 2. The next
    // spawn takes slot 2 and sets the hint to 3, from where a later search walks over 3 and 4.
    int32_t slot = lowestFreeHint;
    while (slot < OBJECT_POOL_SIZE && slots[slot].active != 0) ++slot;
    if (slot >= OBJECT_POOL_SIZE) return -1;
    --freeSlots;
    lowestFreeHint = slot + 1;

    GameObject& o = slots[slot];
    o.lifetime = lifetime;
    o.subtype = subtype;
    o.kind = kind;
    o.active = 1;
    o.y = y;
    o.x = x;
    o.speed = speed;
    o.angle = angleDegrees / DEGREES_PER_RADIAN;
    o.vx = std::cos(o.angle) * o.speed;
    o.vy = std::sin(o.angle) * o.speed;
    o.elapsed = 0.0;
    // animTick is not reset: a reused slot keeps its predecessor's count.
    AssignAnimation(slot);
    return slot;
}

void ObjectPool::FreeSlot(int32_t slot) {
    GameObject& o = slots[slot];
    // An object can run out of lifetime and cross the removal line in the same step; without this
    // test its slot would be counted free twice.
    if (o.active == 0) return;
    o.active = 0;
    ++freeSlots;
    if (slot < lowestFreeHint) lowestFreeHint = slot;
}

void ObjectPool::AssignAnimation(int32_t slot) {
    GameObject& o = slots[slot];
    // Kinds and subtypes not matched below, such as BLOOD_DOT and the head burst's 8 to 10, keep
    // ANIM_NONE, which UpdateObjects tests before it indexes AnimationTable.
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
