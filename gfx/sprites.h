#pragma once
// The sprite sheet (the picture "BMP3" in the SpriteSheetSurface) and
// sprite drawing.

#include <cstdint>

// Sheet geometry: 16 x 16 images on a 17-pixel grid, 37 per row.
constexpr int32_t SPRITE_SIZE = 16;
constexpr int32_t CELL_PITCH = 17;
constexpr int32_t SHEET_COLUMNS = 37;

constexpr int32_t SPR_GLYPH_FIRST = 0;
constexpr int32_t SPR_SHELL = 75;
constexpr int32_t SPR_BLOOD_DOT = 76;
constexpr int32_t SPR_BULLET_HOLE = 77;
constexpr int32_t SPR_CROSSHAIR_FIRST = 78;
constexpr int32_t SPR_MENU_CURSOR_FIRST = 87;
constexpr int32_t SPR_SOUND_OFF = 148;
constexpr int32_t SPR_DROP = 155;

// Copies sprite cell `sprite` with the sheet's colour key so that its
// top-left pixel lands at (x, y), clipped at the screen's edges. Bullet
// holes go into the BackgroundSurface, everything else into the BackBuffer.
void DrawSprite(int32_t x, int32_t y, int32_t sprite);

// Copies the sheet rectangle with inclusive right and bottom to (destX,
// destY): into the BackgroundSurface when toBackground is 1, else into the
// BackBuffer; with the sheet's colour key when useColorKey is 1, opaque when
// it is 0, not at all otherwise. No clipping: an overhanging rectangle is
// not drawn.
void BlitSheetRect(int32_t destX, int32_t destY, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, int32_t toBackground, int32_t useColorKey);
