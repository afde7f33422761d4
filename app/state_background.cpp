#include "app/state_background.h"

#include "app/game_flow.h"
#include "app/globals.h"
#include "gfx/background.h"

void SetBackgroundForState(int32_t state) {
    if (state == lastBackgroundState) return;
    // The menu after the intro keeps the title with the intro's stripe and
    // craters; a later return to the menu reloads the plain title.
    if (lastBackgroundState == STATE_INTRO) {
        lastBackgroundState = STATE_MENU;
        return;
    }
    lastBackgroundState = state;
    switch (state) {
        case STATE_PLAYING:
            FillBackgroundBlack(blackPenBrush);
            break;
        case STATE_MENU:
        case STATE_GET_READY:
        case STATE_INTRO:
            LoadBackgroundPicture("BMP1");
            break;
        case STATE_HELP:
            LoadBackgroundPicture("BMP2");
            break;
        default:
            break;
    }
}
