#pragma once
// One shot of the shotgun, resolved the moment it is fired: the hits on
// figures and debris, the points, and everything a hit sets free. What the
// player sees and hears of it (the bullet hole, the cries) the caller makes
// from the outcome.

#include <cstdint>

struct ObjectPool;

// Particles of a burst of blood: a head burst spawns BURST_SIZE fast dots and
// BURST_SIZE / 3 slow drops, a spray BURST_SIZE / 2.
constexpr int32_t BURST_SIZE = 12;

// What a hit does to a figure, by the zone that was struck.
enum ShatterType : int32_t {
    SHATTER_HEAD = 5,  // head shot off: the body flies on headless
    SHATTER_BODY = 6,  // torn into head, arms, legs and torso
    SHATTER_LEGS = 7,  // legs shot off: the upper body flies on
};

// Points of each kind of hit.
constexpr int32_t POINTS_HEAD_ZONE = 60;
constexpr int32_t POINTS_BODY_ZONE = 50;
constexpr int32_t POINTS_LEG_ZONE = 20;
constexpr int32_t POINTS_HEAD_PART = 20;
constexpr int32_t POINTS_OTHER_PART = 2;
constexpr int32_t POINTS_DAMAGED_BODY = 10;

// What one shot did. The counts are of this shot alone, for the caller to
// add to the round's.
struct ShotOutcome {
    int32_t holeX;  // the shot's whole-pixel position: the bullet hole's centre
    int32_t holeY;
    int32_t points;
    int32_t hits;      // figures hit
    int32_t headHits;  // figures hit in the head zone
    int32_t bodyHits;  // figures hit in the body zone
    int32_t legHits;   // figures whose legs were shot off; each one cries out
};

// Resolves one shot at the click position: every object in the pool tested
// in slot order. Every figure in the window is hit; of the debris only the
// first in the window, until a later figure hit lets the next one be hit
// too.
ShotOutcome ResolveShot(ObjectPool& pool, double shotX, double shotY);

// Applies a figure hit of the given type to the figure in `slot`; any other
// type changes nothing.
void ShatterObject(ObjectPool& pool, int32_t slot, int32_t type);
