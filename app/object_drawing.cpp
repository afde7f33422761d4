/*
 * Draws the active entries of both pools, cutting their positions to whole pixels and leaving the
 * pools unchanged.
 */
#include "app/object_drawing.h"

#include <cstdint>

#include "gfx/sprites.h"
#include "sim/animation.h"
#include "sim/drops.h"
#include "sim/object_pool.h"

void DrawObjects(const ObjectPool& pool) {
    for (const GameObject& o : pool.slots) {
        if (o.active != 1) continue;
        int32_t sprite = SPR_BLOOD_DOT;
        // The object's frame counts from its animation's first entry: firstFrame 12 and frame 3
        // would pick FrameList[15]. Without an animation the blood dot stays.
        if (o.anim != ANIM_NONE) sprite = FrameList[AnimationTable[o.anim].firstFrame + o.frame];
        // The object's position is the bottom middle of its sprite.
        DrawSprite(static_cast<int32_t>(o.x) - 7, static_cast<int32_t>(o.y) - 15, sprite);
    }
}

void DrawDrops(const DropPool& pool) {
    for (const FallingDrop& d : pool.drops) {
        if (d.active != 1) continue;
        DrawSprite(static_cast<int32_t>(d.x) - 7, static_cast<int32_t>(d.y), SPR_DROP);
    }
}
