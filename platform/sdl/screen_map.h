#pragma once
// Where the 640 x 480 screen sits in the window. The renderer's logical size
// letterboxes the picture and hands mouse positions over in screen
// coordinates, but positions over the bars lie outside the screen; the game
// only ever sees positions on it.

#include "platform/backend.h"

namespace sdlhost {

struct ScreenPoint {
    int x, y;
};

inline int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline ScreenPoint ClampToScreen(int x, int y) {
    return ScreenPoint{ClampInt(x, 0, backend::kScreenWidth - 1),
                       ClampInt(y, 0, backend::kScreenHeight - 1)};
}

// Whole-number scaling keeps every game pixel the same size; below twice the
// screen the bars it would leave cost more than uneven pixels do.
inline bool UseIntegerScale(int windowWidth, int windowHeight) {
    return windowWidth >= 2 * backend::kScreenWidth && windowHeight >= 2 * backend::kScreenHeight;
}

}  // namespace sdlhost
