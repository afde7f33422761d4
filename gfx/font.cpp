/*
 * Each character's position in the character table is its sprite number; DrawSprite clips and
 * copies it, while a column and a line counter track the place in the text.
 */
#include "gfx/font.h"

#include <cstring>

#include "gfx/sprites.h"

const char FONT_CHARSET[CHARSET_SCAN_LENGTH] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!:?, -><";

void DrawText(int32_t x, int32_t y, const char* text, int32_t charWidth, int32_t lineHeight,
              int32_t centered) {
    // Spaces and newlines count too: 10 characters at width 16 shift a centred text left by 80
    // pixels.
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    // One offset for the whole text: lines after a newline are not centred
    // on their own.
    const int32_t offset = centered == 1 ? length * charWidth / 2 : 0;
    int32_t column = 0;
    int32_t line = 0;
    for (const char* p = text; *p; ++p) {
        const int8_t c = static_cast<int8_t>(*p);
        if (c == ' ') {
            ++column;
            continue;
        }
        if (c == '\n') {
            ++line;
            column = 0;
            continue;
        }
        // The digit 1 is at position 26 and so draws sprite 26.
        for (int32_t j = 0; j < CHARSET_SCAN_LENGTH; ++j) {
            if (static_cast<int8_t>(FONT_CHARSET[j]) == c) {
                DrawSprite(x - offset + column * charWidth, y + line * lineHeight,
                           SPR_GLYPH_FIRST + j);
                break;
            }
        }
        ++column;
    }
}
