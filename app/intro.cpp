// The intro timeline: silence, the gun cocked, the black stripe wiped across
// the title, two voices, ten shots that leave craters, a reload, the menu.
// Everything is drawn into the background surface, where it stays.

#include "app/intro.h"

#include "app/game_flow.h"
#include "app/globals.h"
#include "app/sound_cue.h"
#include "gfx/bitmap.h"
#include "gfx/display.h"
#include "gfx/sprites.h"
#include "platform/host.h"
#include "sim/random.h"
#include "sound/sound.h"

namespace {

// How much of the banner's left part is still hidden; only the first run
// after program start wipes it in.
int32_t bannerOffset = 470;

constexpr int32_t kNoSound = 0;
constexpr int32_t kBannerStep = 90;

// The timeline, in steps of the 100-ms clock from INTRO_START_STEP.
struct StepRange {
    int32_t first;
    int32_t last;
    bool Holds(int32_t step) const { return step >= first && step <= last; }
};
struct IntroSound {
    int32_t step;
    int32_t slot;
};
constexpr IntroSound kIntroSounds[] = {
    {-6, SND_RATCHET},  // the gun is cocked as the stripe starts
    {4, SND_WELCOME},
    {18, SND_FAREWELL},
    {53, SND_RELOAD},  // after the last crater
};
constexpr StepRange kBannerSteps = {-6, 9};   // the stripe wipes in
constexpr StepRange kCraterSteps = {40, 49};  // one shot and crater a step
constexpr int32_t kMenuStep = 60;             // the intro ends in the menu

// Sheet rectangles, corners inclusive.
constexpr int32_t kBannerLeft = 80, kBannerTop = 86, kBannerRight = 568, kBannerBottom = 106;
constexpr int32_t kCraterLeft = 571, kCraterTop = 52, kCraterRight = 626, kCraterBottom = 107;

void DrawBanner() {
    // White is the banner's background: only the black stripe lands.
    SetColorKeyRGB(SpriteSheetSurface, RGB(255, 255, 255));
    BlitSheetRect(70, 200, bannerOffset + kBannerLeft, kBannerTop, kBannerRight, kBannerBottom, 1,
                  1);
    bannerOffset -= kBannerStep;
    if (bannerOffset < 0) bannerOffset = 0;
    SetColorKeyRGB(SpriteSheetSurface, RGB(0, 0, 0));
}

void DrawCrater() {
    const int32_t y = RandomBelow(host::kScreenHeight);
    const int32_t x = RandomBelow(host::kScreenWidth);
    BlitSheetRect(x, y, kCraterLeft, kCraterTop, kCraterRight, kCraterBottom, 1, 1);
}

}  // namespace

IntroSequence::IntroSequence() : step(INTRO_START_STEP) {}

void RestartIntro() { introSequence.step = INTRO_START_STEP; }

void AdvanceIntro() {
    const int32_t step = ++introSequence.step;
    int32_t sound = kNoSound;
    for (const IntroSound& cue : kIntroSounds)
        if (cue.step == step) sound = cue.slot;
    if (kBannerSteps.Holds(step)) DrawBanner();
    if (kCraterSteps.Holds(step)) {
        DrawCrater();
        sound = SND_SHOT;
    }
    if (step == kMenuStep) {
        RestartIntro();
        gameFlow.state = STATE_MENU;
    }
    // Every step calls it: a step without a sound plays nothing, but still
    // centres a shot that is ringing.
    PlayCue(sound, -1, 0);
}
