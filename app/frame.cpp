// The frame driver. One call reads the time once, lets the background follow
// the state, runs the three clocks and the once-per-second work, composes
// the frame on the back buffer in a fixed order and flips it.

#include "app/frame.h"

#include "app/frame_clock.h"
#include "app/game_flow.h"
#include "app/globals.h"
#include "app/intro.h"
#include "app/object_drawing.h"
#include "app/round_stats.h"
#include "replay/round_watch.h"
#include "app/screens.h"
#include "app/state_background.h"
#include "gfx/display.h"
#include "gfx/draw_retry.h"
#include "gfx/sprites.h"
#include "platform/host.h"
#include "platform/win32/win32.h"
#include "sim/drops.h"
#include "sim/game_object.h"
#include "sim/object_pool.h"
#include "sim/random.h"
#include "store/options.h"

namespace {

constexpr uint32_t kPeriod20 = 20;
constexpr uint32_t kPeriod100 = 100;
constexpr uint32_t kPeriod1000 = 1000;
constexpr int32_t kLeadInTicks = 2;
constexpr double kLaunchY = 490.0;  // ten pixels below the bottom edge

// A clock fires when more than its period has passed; its reference then
// jumps to now, so there is no catching up after a slow frame or a pause.
bool ClockFires(uint32_t now, uint32_t& last, uint32_t period) {
    if (now - last > period) {
        last = now;
        return true;
    }
    return false;
}

// Launches the next figure of the round. The three random numbers are drawn
// in the order angle, speed, x.
int32_t LaunchFigure() {
    const int32_t a = RandomBelow(60);
    const int32_t s = RandomBelow(40);
    const int32_t r = RandomBelow(100);
    return objectPool.SpawnObject(370 - r, kLaunchY, 60 + s, 60 + a, KIND_FIGURE, 0, 0);
}

// The round schedule: one launch a second up to the limit; a tick whose
// launch failed for a full pool is not counted, so it lengthens the round.
void RunRoundSecond() {
    bool counted = true;
    if (roundStats.launched < LAUNCH_LIMIT) {
        if (LaunchFigure() >= 0) {
            ++roundStats.launched;
            replay::WatchLaunch();
        } else {
            counted = false;
        }
    }
    if (counted) ++roundStats.seconds;
    if (roundStats.seconds > ROUND_TICK_LIMIT) {
        gameFlow.state = STATE_NAME_ENTRY;
        replay::WatchRoundEnd();
    }
}

void DrawCrosshairAndShells() {
    DrawSprite(mouseX - 7, mouseY - 7, SPR_CROSSHAIR_FIRST + options.crosshairStyle);
    for (int32_t i = 0; i < roundStats.shells; ++i) DrawSprite(mouseX + 3 * i, mouseY, SPR_SHELL);
}

// The frame's work after the background copy, in a fixed order: the clocked
// steps (the intro, the pool's and the drops' motion, the menu pointer) each
// run just before what they change is drawn.
void AdvanceAndCompose() {
    if (gameFlow.state == STATE_INTRO && frameClock.tick100 == 1) AdvanceIntro();
    if (options.soundAvailable == 0 || options.soundOn == 0) DrawSoundOffIcon();
    if (gameFlow.state == STATE_PLAYING) {
        DrawHud();
        if (frameClock.tick20 == 1) objectPool.UpdateObjects();
        DrawObjects(objectPool);
        DrawCrosshairAndShells();
    }
    if (gameFlow.state == STATE_HIGHSCORE) DrawHighscoreScreen();
    if (gameFlow.state == STATE_NAME_ENTRY) DrawNameEntryScreen();
    if (gameFlow.state == STATE_MENU) {
        if (frameClock.tick100 == 1) AdvanceMenuPointer();
        DrawMenuScreen();
    }
    if (gameFlow.state != STATE_PLAYING) {
        if (frameClock.tick20 == 1) dropPool.UpdateDrops();
        DrawDrops(dropPool);
    }
}

}  // namespace

// Each step reads the state anew, so a change made by one is seen by the next.
void RunOncePerSecond() {
    // Drops rain outside a round, five times as thick over the help page;
    // none start during the intro.
    if (gameFlow.state != STATE_PLAYING && gameFlow.state != STATE_GET_READY &&
        gameFlow.state != STATE_INTRO) {
        dropPool.SpawnDrop();
        if (gameFlow.state == STATE_HELP)
            for (int i = 0; i < 4; ++i) dropPool.SpawnDrop();
    }
    if (gameFlow.state == STATE_GET_READY) {
        ++gameFlow.phaseCounter;
        if (gameFlow.phaseCounter >= kLeadInTicks) {
            gameFlow.state = STATE_PLAYING;
            ResetGame();
            replay::WatchRoundStart(randomGenerator.seed);
        }
    }
    if (gameFlow.state == STATE_PLAYING) RunRoundSecond();
}

bool AdvanceClocks(FrameClock& clock, uint32_t now) {
    clock.frameTime = now;
    clock.tick20 = ClockFires(now, clock.lastTick20, kPeriod20) ? 1 : 0;
    clock.tick100 = ClockFires(now, clock.lastTick100, kPeriod100) ? 1 : 0;
    return ClockFires(now, clock.lastTick1000, kPeriod1000);
}

void ResetGame() {
    roundStats.Reset();
    objectPool.ClearPool();
}

void RunFrame() {
    const uint32_t now = GetTickCount();
    replay::WatchFrame(now);
    SetBackgroundForState(gameFlow.state);
    if (AdvanceClocks(frameClock, now)) RunOncePerSecond();

    // A lost surface is restored and the frame dropped; the next one draws.
    static const RECT kFullScreen = {0, 0, host::kScreenWidth, host::kScreenHeight};
    if (!DrawWithRetry([] {
            return BackBuffer->BltFast(0, 0, BackgroundSurface, &kFullScreen, DDBLTFAST_NOCOLORKEY);
        }))
        return;

    AdvanceAndCompose();

    DrawWithRetry([] { return PrimarySurface->Flip(nullptr, 0); });
}
