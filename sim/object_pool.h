#pragma once
// The fixed pool of everything that flies during a round. A new object takes
// the lowest free slot; every pass runs in ascending slot order, and later
// slots are drawn over earlier ones. Slots are freed through FreeSlot, which
// keeps the count of free slots and the search's starting point true.

#include <cstdint>

#include "sim/game_object.h"

constexpr int OBJECT_POOL_SIZE = 500;

// Motion constants: one simulation step adds TIME_STEP to an object's time.
constexpr double TIME_STEP = 0.09;
constexpr double GRAVITY = 9.81;
// The shortened value the launch angles are divided by (not 180 / pi).
constexpr double DEGREES_PER_RADIAN = 57.29578;

struct ObjectPool {
    GameObject slots[OBJECT_POOL_SIZE];
    // Bookkeeping of the free slots, so that a spawn neither searches from
    // slot 0 every time nor walks the whole pool when it is full.
    int32_t freeSlots;       // slots with active == 0
    int32_t lowestFreeHint;  // no slot below this one is free

    ObjectPool();

    // Frees every slot and parks it; animation ticks are left as they are.
    void ClearPool();
    // The slot used, or -1 when every slot is in use. The angle is in whole
    // degrees (sim/trig.h).
    int32_t SpawnObject(double x, double y, double speed, int32_t angleDegrees, int32_t kind,
                        int32_t subtype, int32_t lifetime);
    // Frees a slot in use; a slot already free stays as it is.
    void FreeSlot(int32_t slot);
    // Animation from kind and subtype, restarted at frame 0.
    void AssignAnimation(int32_t slot);

    // One simulation step over all slots: animation, lifetime, motion,
    // removal, wall bounce and blood emission.
    void UpdateObjects();
    int32_t ActiveCount() const;
};
