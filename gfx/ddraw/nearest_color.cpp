/*
 * Scans the 256 palette entries for the one closest to a colour, stopping early at an exact match.
 */
#include "gfx/ddraw/nearest_color.h"

uint8_t NearestPaletteIndex(const PALETTEENTRY palette[256], uint8_t red, uint8_t green,
                            uint8_t blue) {
    int best = 0;
    int32_t bestDistance = INT32_MAX;
    for (int i = 0; i < 256; ++i) {
        const int32_t dr = palette[i].peRed - red;
        const int32_t dg = palette[i].peGreen - green;
        const int32_t db = palette[i].peBlue - blue;
        const int32_t distance = dr * dr + dg * dg + db * db;
        // The largest possible distance is 3 * 255 * 255 = 195075, so int32_t suffices and the
        // first entry always replaces the start value.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0) break;
        }
    }
    return static_cast<uint8_t>(best);
}
