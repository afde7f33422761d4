#pragma once
// The program-wide state of the game, all of it defined in app/globals.cpp:
// the eight records in their construction order, then the plain values the
// frame driver, the input and the screens share. The lower layers keep
// their own devices (gfx/display.cpp the display, sound/init_sound.cpp the
// sound device, sound/sound_table.cpp the sound table, sim/random.cpp the
// one generator) and are handed these records as arguments.

#include <cstdint>

#include "app/frame_clock.h"
#include "app/game_flow.h"
#include "app/intro.h"
#include "app/round_stats.h"
#include "app/state_background.h"
#include "gfx/black_pen_brush.h"
#include "sim/drops.h"
#include "sim/object_pool.h"
#include "store/highscore_table.h"
#include "store/options.h"

extern GameFlow gameFlow;
extern IntroSequence introSequence;
extern BlackPenBrush blackPenBrush;
extern Options options;
extern RoundStats roundStats;
extern DropPool dropPool;
extern ObjectPool objectPool;
extern HighscoreTable highscoreTable;

// The last mouse position, from every WM_MOUSEMOVE.
extern int32_t mouseX;
extern int32_t mouseY;
// The frame driver's three clocks.
extern FrameClock frameClock;
// The state whose background was put up last; NO_BACKGROUND_STATE at start.
extern int32_t lastBackgroundState;
