// The program-wide records, constructed before the program starts in
// exactly this order (one translation unit, so the order is the order of
// definition). None of them touches a file: the start-up reads the
// highscore table (app/startup.cpp), and program::Shutdown (app/program.cpp)
// saves it before it deletes the black pen and brush.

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
