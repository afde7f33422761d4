#pragma once
// The black pen and brush that clear the background for a round. One
// program-wide record, constructed before the entry point; an exit handler
// registered by the constructor deletes both at program end.

#include "gfx/ddraw/gdi.h"

struct BlackPenBrush {
    HPEN pen;
    HBRUSH brush;

    BlackPenBrush();
};
