// The program-wide records, constructed before WinMain in exactly this
// order (one translation unit, so the order is the order of definition).
// None of them touches a file: the highscore table is read by the start-up
// (OpenHighscoreTable), which also registers its save at exit after the pen
// and brush registered their deletion, so the save runs first.

#include "app/globals.h"

GameFlow gameFlow;
IntroSequence introSequence;
BlackPenBrush blackPenBrush;
Options options;
RoundStats roundStats;
DropPool dropPool;
ObjectPool objectPool;
HighscoreTable highscoreTable;

// Plain values, set before any constructor runs.
int32_t mouseX = 0;
int32_t mouseY = 0;
FrameClock frameClock = {0, 0, 0, 0, 0, 0};
int32_t lastBackgroundState = NO_BACKGROUND_STATE;
