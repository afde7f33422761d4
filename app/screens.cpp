// The screens. Every line is formatted into one shared buffer and drawn at
// once, centred on the screen's middle column.

#include "app/screens.h"

#include <cstdio>

#include "app/frame_clock.h"
#include "app/game_flow.h"
#include "app/globals.h"
#include "app/menu_layout.h"
#include "app/round_stats.h"
#include "gfx/font.h"
#include "gfx/sprites.h"
#include "platform/host.h"
#include "store/highscore_table.h"

namespace {

constexpr int32_t kCentre = host::kScreenWidth / 2;
// Holds one line at a time: draw it before formatting the next. snprintf cuts longer text to 127
// characters and the terminator.
char g_line[128];

void DrawLine(int32_t y, int32_t charWidth, int32_t lineHeight) {
    DrawText(kCentre, y, g_line, charWidth, lineHeight, 1);
}

// Row 0 sits at 150, row 1 at 169, row 2 at 186: the first gap is 19 pixels, later ones 17.
int32_t HighscoreRowY(int32_t row) { return row == 0 ? 150 : 152 + 17 * row; }

}  // namespace

void DrawHud() {
    // The widths are minimums: a score of 12345 makes the line one character longer, which shifts
    // the centred text.
    std::snprintf(g_line, sizeof(g_line), "PUNKTE: %4d GETROFFEN: %2d VON %2d SCHUSSVERBRAUCH: %2d",
                  roundStats.score, roundStats.hits, roundStats.launched, roundStats.shotsFired);
    DrawLine(0, 10, 0);
}

void DrawHighscoreScreen() {
    std::snprintf(g_line, sizeof(g_line), "HIGHSCORE");
    DrawLine(30, 20, 10);
    std::snprintf(g_line, sizeof(g_line), "P: NAME:         ABSCHUESSE:  PUNKTE:");
    DrawLine(110, 12, 10);
    HighscoreEntry row;
    for (int32_t i = 0; i < HIGHSCORE_ROWS; ++i) {
        GetHighscoreRow(highscoreTable, i, &row);
        // A row without kills is left out, but its place stays empty, since the height follows i
        // and not the number of lines drawn.
        if (row.kills <= 0) continue;
        // The new row flashes its markers in the frames the 100-ms clock fires.
        if (i == gameFlow.newEntryRow && frameClock.tick100 == 1)
            std::snprintf(g_line, sizeof(g_line), "< %-2d %-20s %4d  %7d >", i + 1, row.name,
                          row.kills, row.points);
        else
            std::snprintf(g_line, sizeof(g_line), "%-2d %-20s %4d  %7d", i + 1, row.name, row.kills,
                          row.points);
        // The markers add two characters on either side, so the centred row does not jump when
        // they flash.
        DrawLine(HighscoreRowY(i), 12, 10);
    }
}

void DrawNameEntryScreen() {
    std::snprintf(g_line, sizeof(g_line), "WIE HEISST DU?");
    DrawLine(100, 12, 10);
    // The brackets flicker off in the frames the 100-ms clock fires.
    if (frameClock.tick100 == 1)
        std::snprintf(g_line, sizeof(g_line), "%s", gameFlow.playerName);
    else
        std::snprintf(g_line, sizeof(g_line), "<%s>", gameFlow.playerName);
    // One bracket on each side keeps the centred name in place when they vanish.
    DrawLine(150, 12, 10);
}

void AdvanceMenuPointer() {
    // Wraps to 0 after MENU_POINTER_FRAMES - 1, because DrawMenuScreen adds the counter straight
    // to the first cursor sprite.
    gameFlow.phaseCounter = (gameFlow.phaseCounter + 1) % MENU_POINTER_FRAMES;
}

void DrawMenuScreen() {
    int32_t i = 0;
    for (const MenuLine& item : MENU_LINES) {
        // The comparison uses i before it advances, so selection 0 is the first entry of
        // MENU_LINES.
        const bool selected = gameFlow.menuSelection == i++;
        // The pattern serves as the format string and must take exactly these two characters;
        // blanks stand in for the markers of an unselected line.
        std::snprintf(g_line, sizeof(g_line), item.pattern, selected ? item.selectedFirst : ' ',
                      selected ? item.selectedSecond : ' ');
        DrawLine(item.y, MENU_CHAR_WIDTH, MENU_LINE_HEIGHT);
    }
    // Drawn after the lines so that the pointer lies on top of them.
    DrawSprite(mouseX, mouseY, SPR_MENU_CURSOR_FIRST + gameFlow.phaseCounter);
}

// In the bottom-right corner.
void DrawSoundOffIcon() {
    DrawSprite(host::kScreenWidth - SPRITE_SIZE, host::kScreenHeight - SPRITE_SIZE, SPR_SOUND_OFF);
}
