#pragma once
// The main menu's layout, for the screen that draws it and the input that
// picks an item: four lines near the bottom, each the label of a band of the
// screen that the mouse selects.

#include <cstdint>

#include "app/game_flow.h"

// The bands start below this line and are this high; everything below the
// third band belongs to the last item.
constexpr int32_t MENU_TOP = 400;
constexpr int32_t MENU_BAND_HEIGHT = 15;

struct MenuLine {
    const char* pattern;  // two %c for the markers either side
    int32_t y;
    char selectedFirst;
    char selectedSecond;
};

// ENDE stands at 450, below the start of its band at 445, and its markers
// point outwards.
constexpr MenuLine MENU_LINES[] = {
    {"%c START %c", MENU_TOP, '>', '<'},
    {"%c HIGHSCORE %c", MENU_TOP + MENU_BAND_HEIGHT, '>', '<'},
    {"%c HILFE-CREDITS %c", MENU_TOP + 2 * MENU_BAND_HEIGHT, '>', '<'},
    {"%c ENDE %c", 450, '<', '>'},
};
static_assert(sizeof MENU_LINES / sizeof MENU_LINES[0] == MENU_END + 1, "one line per item");

// The item a press at this height of the screen chooses in the menu: the
// band under it, everything below the third band the last item; -1 on or
// above the line of the first item, where a press chooses nothing.
constexpr int32_t MenuItemAt(int32_t y) {
    return y <= MENU_TOP                                  ? -1
           : (y - MENU_TOP) / MENU_BAND_HEIGHT > MENU_END ? int32_t{MENU_END}
                                                          : (y - MENU_TOP) / MENU_BAND_HEIGHT;
}

// Letter and line spacing of the menu lines.
constexpr int32_t MENU_CHAR_WIDTH = 11;
constexpr int32_t MENU_LINE_HEIGHT = 10;

// Frames of the animated menu pointer.
constexpr int32_t MENU_POINTER_FRAMES = 6;
