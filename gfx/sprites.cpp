/*
 * Both functions copy a rectangle of the sprite sheet under the retry rule, so a copy that meets a
 * lost surface is dropped, not repeated. DrawSprite derives the rectangle from a cell number and
 * trims it to the screen; BlitSheetRect takes it as given.
 */
#include "gfx/sprites.h"

#include "gfx/display.h"
#include "gfx/draw_retry.h"

void DrawSprite(int32_t x, int32_t y, int32_t sprite) {
    // x = -16 and y = -16 pass these tests; their copy is empty.
    if (y + SPRITE_SIZE < 0 || x + SPRITE_SIZE < 0 || y > 479 || x > 639) return;
    RECT source;
    // Sprite 77 lies in column 3 of row 2, so its cell starts at (51, 34).
    source.left = (sprite % SHEET_COLUMNS) * CELL_PITCH;
    source.top = (sprite / SHEET_COLUMNS) * CELL_PITCH;
    source.right = source.left + SPRITE_SIZE;
    source.bottom = source.top + SPRITE_SIZE;
    if (x < 0) {
        source.left -= x;
        x = 0;
    }
    // BltFast refuses an overhanging rectangle whole, so the excess is cut off: x = 630 loses 6
    // columns and keeps 10, ending at 639.
    if (x + SPRITE_SIZE > 639) source.right -= x - 624;
    if (y < 0) {
        source.top -= y;
        y = 0;
    }
    if (y + SPRITE_SIZE > 479) source.bottom -= y - 464;
    LPDIRECTDRAWSURFACE target = sprite == SPR_BULLET_HOLE ? BackgroundSurface : BackBuffer;
    // Without a display (before start-up or after release) there is nothing
    // to draw on.
    if (!target || !SpriteSheetSurface) return;
    RunDrawOperation(
        [&] { return target->BltFast(x, y, SpriteSheetSurface, &source, DDBLTFAST_SRCCOLORKEY); });
}

void BlitSheetRect(int32_t destX, int32_t destY, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, int32_t toBackground, int32_t useColorKey) {
    uint32_t flags;
    if (useColorKey == 1)
        flags = DDBLTFAST_SRCCOLORKEY;
    else if (useColorKey == 0)
        flags = DDBLTFAST_NOCOLORKEY;
    else
        return;
    // BltFast takes exclusive edges, so 0 to 15 becomes 0 to 16.
    const RECT source = {left, top, right + 1, bottom + 1};
    LPDIRECTDRAWSURFACE target = toBackground == 1 ? BackgroundSurface : BackBuffer;
    if (!target || !SpriteSheetSurface) return;
    RunDrawOperation(
        [&] { return target->BltFast(destX, destY, SpriteSheetSurface, &source, flags); });
}
