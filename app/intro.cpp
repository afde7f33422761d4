// The intro timeline: silence, the gun cocked, the black stripe wiped across
// the title, two voices, ten shots that leave craters, a reload, the menu.
// Everything is drawn into the background surface, where it stays.

#include "app/intro.h"

#include "app/game_flow.h"
#include "gfx/bitmap.h"
#include "gfx/display.h"
#include "gfx/sprites.h"
#include "sim/random.h"
#include "sound/sound.h"

int32_t bannerOffset = 470;

namespace {

constexpr int32_t kNoSound = 0;
constexpr int32_t kBannerStep = 90;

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
    const int32_t y = RandomBelow(480);
    const int32_t x = RandomBelow(640);
    BlitSheetRect(x, y, kCraterLeft, kCraterTop, kCraterRight, kCraterBottom, 1, 1);
}

}  // namespace

IntroSequence::IntroSequence() : step(INTRO_START_STEP) {}

void RestartIntro() { introSequence.step = INTRO_START_STEP; }

void AdvanceIntro() {
    const int32_t step = ++introSequence.step;
    int32_t sound = kNoSound;
    if (step == -6) sound = SND_RATCHET;
    if (step >= -6 && step <= 9) DrawBanner();
    if (step == 4) sound = SND_WELCOME;
    if (step == 18) sound = SND_FAREWELL;
    if (step >= 40 && step <= 49) {
        DrawCrater();
        sound = SND_SHOT;
    }
    if (step == 53) sound = SND_RELOAD;
    if (step == 60) {
        RestartIntro();
        gameFlow.state = STATE_MENU;
    }
    // Every step calls it: a step without a sound plays nothing, but still
    // centres a shot that is ringing.
    PlaySound(sound, -1, 0);
}
