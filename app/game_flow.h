#pragma once
// The game's state machine record: where the game is and what the player
// chose or typed.

#include <cstdint>

enum GameState : int32_t {
    STATE_PLAYING = 0,
    STATE_HIGHSCORE = 1,
    STATE_NAME_ENTRY = 2,
    STATE_MENU = 3,
    STATE_GET_READY = 5,
    STATE_HELP = 6,
    STATE_INTRO = 10,
};

enum MenuItem : int32_t { MENU_START = 0, MENU_HIGHSCORE = 1, MENU_HELP = 2, MENU_END = 3 };

constexpr int32_t NO_NEW_ROW = 99;
constexpr int PLAYER_NAME_SIZE = 20;  // 19 characters and the zero byte
constexpr int PLAYER_NAME_MAX_LENGTH = 19;

struct GameFlow {
    int32_t state;
    // Lead-in: one-second ticks since START. Menu: frame 0..5 of the
    // pointer animation. START sets it to 0.
    int32_t phaseCounter;
    int32_t menuSelection;
    char playerName[PLAYER_NAME_SIZE];  // never cleared between rounds
    int32_t newEntryRow;                // highscore row to highlight, or NO_NEW_ROW

    GameFlow();
};
