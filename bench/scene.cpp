/*
 * Fills an object pool with a repeatable mix of objects and turns a pool into the list of sprite
 * copies for one frame. Both public fills share one helper and differ only in where the objects
 * stand. Kinds, places and animation frames follow from the slot index and the shift, so two fills
 * with the same arguments ask for the same scene. The blit collector only reads the pool, so it
 * can run on a fresh or a stepped one.
 */
#include "bench/scene.h"

#include <cstring>

#include "gfx/font.h"
#include "gfx/sprites.h"
#include "sim/animation.h"
#include "sim/game_object.h"

namespace bench {

namespace {

struct Kind {
    int32_t kind, subtype;
};

// Of every ten objects: two figures, one headless, one legless, two parts,
// four blood.
Kind KindOf(int i) {
    switch (i % 10) {
        case 0:
        case 1:
            return {KIND_FIGURE, 0};
        case 2:
            return {KIND_HEADLESS, 0};
        case 3:
            return {KIND_LEGLESS, 0};
        case 4:
        case 5:
            // The tens choose the subtype: slots 4, 14, 24 and 34 get 0, 1, 2 and 3, and slot 44
            // starts over at 0.
            return {KIND_BODY_PART, (i / 10) % 4};
        default:
            return {KIND_BLOOD, (i / 10) % 4};
    }
}

void Fill(ObjectPool& pool, int shift, bool underCrosshair) {
    pool.ClearPool();
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
        const Kind k = KindOf(i);
        // With a shift of 0 or more, x stays in 20..619 and y in 40..459. Slot 20 unshifted gets x
        // = 20 + 740 % 600 = 160.
        double x = 20 + (i * 37 + shift) % 600;
        double y = 40 + (i * 53 + shift) % 420;
        if (underCrosshair) {
            x = kShotX;
            y = kShotY + 7;  // the shot lands 7 pixels above: the body zone
        }
        pool.SpawnObject(x, y, 30 + i % 40, (i * 7) % 360, k.kind, k.subtype, 0);
    }
    // Animations at every phase, as a round has them.
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
        GameObject& o = pool.slots[i];
        if (o.anim != ANIM_NONE) o.frame = i % AnimationTable[o.anim].frameCount;
    }
}

}  // namespace

void FillStandardMix(ObjectPool& pool, int shift) { Fill(pool, shift, false); }

void FillUnderCrosshair(ObjectPool& pool) { Fill(pool, 0, true); }

int CollectFrameBlits(const ObjectPool& pool, const char* hudLine, int32_t crossX, int32_t crossY,
                      int32_t crosshairStyle, int32_t shells, Blit* out) {
    int n = 0;
    // The HUD: one centred line, columns 10 pixels apart, at y = 0.
    const int32_t length = static_cast<int32_t>(std::strlen(hudLine));
    // A line of 12 characters is 120 pixels wide and starts at 320 - 60 = 260.
    const int32_t left = 320 - length * 10 / 2;
    for (int32_t c = 0; c < length && n < kMaxBlits; ++c) {
        for (int32_t j = 0; j < CHARSET_SCAN_LENGTH; ++j) {
            if (hudLine[c] != ' ' && FONT_CHARSET[j] == hudLine[c]) {
                out[n++] = Blit{left + c * 10, 0, SPR_GLYPH_FIRST + j};
                break;
            }
        }
    }
    for (const GameObject& o : pool.slots) {
        if (o.active != 1 || n >= kMaxBlits) continue;
        int32_t sprite = SPR_BLOOD_DOT;
        if (o.anim != ANIM_NONE) sprite = FrameList[AnimationTable[o.anim].firstFrame + o.frame];
        out[n++] = Blit{static_cast<int32_t>(o.x) - 7, static_cast<int32_t>(o.y) - 15, sprite};
    }
    if (n < kMaxBlits)
        out[n++] = Blit{crossX - 7, crossY - 7, SPR_CROSSHAIR_FIRST + crosshairStyle};
    for (int32_t i = 0; i < shells && n < kMaxBlits; ++i)
        out[n++] = Blit{crossX + 3 * i, crossY, SPR_SHELL};
    return n;
}

}  // namespace bench
