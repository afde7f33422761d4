#pragma once
// The animations of the flying objects: which sprites, how many frames, how
// many update steps each frame stays.

#include <cstdint>

enum AnimationId : int32_t {
    ANIM_FIGURE = 0,
    ANIM_HEADLESS = 1,
    ANIM_HEAD = 2,
    ANIM_BLOOD_SMALL = 3,
    ANIM_BLOOD_MEDIUM = 4,
    ANIM_BLOOD_LARGE = 5,
    ANIM_LEGLESS = 6,
    ANIM_ARM = 7,
    ANIM_LEG = 8,
    ANIM_TORSO = 9,
    ANIM_NONE = 99,
};

struct AnimationDef {
    int32_t firstFrame;  // index of the first entry in FrameList
    int32_t frameCount;
    int32_t ticksPerFrame;
};

constexpr int ANIMATION_ROWS = 20;
constexpr int FRAME_LIST_SIZE = 100;

extern const AnimationDef AnimationTable[ANIMATION_ROWS];
extern const int32_t FrameList[FRAME_LIST_SIZE];
