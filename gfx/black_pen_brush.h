#pragma once
// The black pen and brush that clear the background for a round. One
// program-wide record, made with the other records before the start-up;
// the program's shutdown deletes both, after the highscore file is saved.

#include "gfx/ddraw/gdi.h"

struct BlackPenBrush {
    HPEN pen;
    HBRUSH brush;

    BlackPenBrush();
};

// Deletes the pen and the brush and forgets them; a second call does nothing.
void DeleteBlackPenBrush(BlackPenBrush& record);
