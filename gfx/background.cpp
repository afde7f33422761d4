// The background picture of each game state.

#include "gfx/bitmap.h"
#include "gfx/black_pen_brush.h"
#include "gfx/display.h"
#include "gfx/sprites.h"

int32_t lastBackgroundState = NO_BACKGROUND_STATE;

namespace {

// The game states, as the game flow numbers them.
constexpr int32_t kPlaying = 0;
constexpr int32_t kMenu = 3;
constexpr int32_t kGetReady = 5;
constexpr int32_t kHelp = 6;
constexpr int32_t kIntro = 10;

void FillBlack() {
    HDC dc = nullptr;
    if (BackgroundSurface->GetDC(&dc) != DD_OK) return;
    SelectObject(dc, blackPenBrush.brush);
    SelectObject(dc, blackPenBrush.pen);
    Rectangle(dc, 0, 0, 640, 480);
    BackgroundSurface->ReleaseDC(dc);
}

}  // namespace

void SetBackgroundForState(int32_t state) {
    if (state == lastBackgroundState) return;
    // The menu after the intro keeps the title with the intro's stripe and
    // craters; a later return to the menu reloads the plain title.
    if (lastBackgroundState == kIntro) {
        lastBackgroundState = kMenu;
        return;
    }
    lastBackgroundState = state;
    switch (state) {
        case kPlaying:
            FillBlack();
            break;
        case kMenu:
        case kGetReady:
        case kIntro:
            ReloadBitmap(BackgroundSurface, "BMP1");
            break;
        case kHelp:
            ReloadBitmap(BackgroundSurface, "BMP2");
            break;
        default:
            break;
    }
}
