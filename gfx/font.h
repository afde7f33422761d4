#pragma once
// Text in the sprite font: capital letters, digits and a few marks, glyph i
// being sprite i.

#include <cstdint>

// The font's characters in glyph order, then zero bytes up to the 72
// positions every search runs over (the zero bytes match no character of a
// text). The name editor checks typed characters against the same table.
constexpr int32_t CHARSET_SCAN_LENGTH = 72;
extern const char FONT_CHARSET[CHARSET_SCAN_LENGTH];

// Draws text with its first column at x (centered 1: the whole text centred
// on x), columns charWidth and lines lineHeight apart. A space or a
// character the font lacks leaves an empty column; a newline starts the
// next line at the first column.
void DrawText(int32_t x, int32_t y, const char* text, int32_t charWidth, int32_t lineHeight,
              int32_t centered);
