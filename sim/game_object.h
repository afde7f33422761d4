#pragma once
// One flying thing of a round: a figure, what is left of one, a body part or
// a blood particle.

#include <cstdint>

enum ObjectKind : int32_t {
    KIND_FIGURE = 0,
    KIND_HEADLESS = 1,
    KIND_LEGLESS = 2,
    KIND_BLOOD = 3,
    KIND_BODY_PART = 4,
};

// Subtypes of KIND_BODY_PART.
enum BodyPart : int32_t { PART_HEAD = 0, PART_ARM = 1, PART_LEG = 2, PART_TORSO = 3 };

// Subtypes of KIND_BLOOD. Head bursts also make subtypes 8, 9 and 10, which
// look and behave like BLOOD_DOT.
enum BloodSize : int32_t { BLOOD_DOT = 0, BLOOD_SMALL = 1, BLOOD_MEDIUM = 2, BLOOD_LARGE = 3 };

struct GameObject {
    double x;        // screen pixels
    double y;        // screen pixels, downwards; the sprite's bottom row
    double elapsed;  // simulation time since spawn
    double vx;       // pixels per time unit
    double vy;       // launch velocity, positive is upwards; never changes
    double angle;    // launch angle in radians
    double speed;    // launch speed
    int32_t active;  // 1 in use, 0 free
    int32_t kind;
    int32_t subtype;
    int32_t lifetime;  // update steps left; 0 means no limit
    int32_t anim;      // row of AnimationTable, or ANIM_NONE
    int32_t animTick;  // steps the current frame has been shown
    int32_t frame;     // frame within the animation
};
