/*
 * Starts the game in the intro with START selected, the name empty and no highscore row
 * highlighted.
 */
#include "app/game_flow.h"

GameFlow::GameFlow()
    : state(STATE_INTRO),
      phaseCounter(0),
      menuSelection(MENU_START),
      playerName{},
      newEntryRow(NO_NEW_ROW) {}
