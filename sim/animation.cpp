#include "sim/animation.h"

const AnimationDef AnimationTable[ANIMATION_ROWS] = {
    {0, 4, 3},   // ANIM_FIGURE: whole figure, arms flailing
    {5, 2, 4},   // ANIM_HEADLESS
    {10, 2, 3},  // ANIM_HEAD: severed head, turning
    {15, 2, 2},  // ANIM_BLOOD_SMALL
    {20, 2, 2},  // ANIM_BLOOD_MEDIUM
    {25, 2, 3},  // ANIM_BLOOD_LARGE
    {30, 2, 1},  // ANIM_LEGLESS
    {35, 4, 2},  // ANIM_ARM
    {40, 4, 2},  // ANIM_LEG
    {45, 4, 2},  // ANIM_TORSO
};

// Five entries per animation; entries past an animation's frame count are
// never shown (112 is a third large blob the sheet holds).
const int32_t FrameList[FRAME_LIST_SIZE] = {
    93,  94,  95,  96,  0,  // ANIM_FIGURE
    98,  99,  0,   0,   0,  // ANIM_HEADLESS
    101, 102, 0,   0,   0,  // ANIM_HEAD
    104, 105, 0,   0,   0,  // ANIM_BLOOD_SMALL
    107, 108, 0,   0,   0,  // ANIM_BLOOD_MEDIUM
    110, 111, 112, 0,   0,  // ANIM_BLOOD_LARGE
    114, 115, 0,   0,   0,  // ANIM_LEGLESS
    118, 119, 120, 121, 0,  // ANIM_ARM
    122, 123, 124, 125, 0,  // ANIM_LEG
    126, 127, 128, 129, 0,  // ANIM_TORSO
};
