// The program-wide records, constructed before WinMain in exactly this
// order (one translation unit, so the order is the order of definition):
// the highscore table comes last, reads its file before the window exists
// and registers its save at exit after the pen and brush registered their
// deletion, so the save runs first.

#include "app/game_flow.h"
#include "app/intro.h"
#include "app/round_stats.h"
#include "gfx/black_pen_brush.h"
#include "sim/drops.h"
#include "sim/object_pool.h"
#include "store/highscore_table.h"
#include "store/options.h"

GameFlow gameFlow;
IntroSequence introSequence;
BlackPenBrush blackPenBrush;
Options options;
RoundStats roundStats;
DropPool dropPool;
ObjectPool objectPool;
HighscoreTable highscoreTable;

int32_t mouseX = 0;
int32_t mouseY = 0;
