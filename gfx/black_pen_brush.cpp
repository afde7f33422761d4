/*
 * The constructor makes both GDI objects, and deletion tests each handle separately, so a
 * half-made record is released too.
 */
#include "gfx/black_pen_brush.h"

BlackPenBrush::BlackPenBrush()
    : pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0))), brush(CreateSolidBrush(RGB(0, 0, 0))) {}

void DeleteBlackPenBrush(BlackPenBrush& record) {
    if (record.pen) DeleteObject(record.pen);
    if (record.brush) DeleteObject(record.brush);
    record.pen = nullptr;
    record.brush = nullptr;
}
