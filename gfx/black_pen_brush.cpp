#include "gfx/black_pen_brush.h"

#include <cstdlib>

namespace {

BlackPenBrush* g_registered = nullptr;

void DeleteBlackPenBrush() {
    if (!g_registered) return;
    DeleteObject(g_registered->pen);
    DeleteObject(g_registered->brush);
    g_registered = nullptr;
}

}  // namespace

BlackPenBrush::BlackPenBrush()
    : pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0))), brush(CreateSolidBrush(RGB(0, 0, 0))) {
    g_registered = this;
    std::atexit(&DeleteBlackPenBrush);
}
