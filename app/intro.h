#pragma once
// The intro: a fixed timeline of steps over the title picture, one step per
// firing of the 100-ms clock.

#include <cstdint>

constexpr int32_t INTRO_START_STEP = -30;

struct IntroSequence {
    int32_t step;

    IntroSequence();
};

void RestartIntro();
void AdvanceIntro();
