// The screens. Every line is formatted into one shared buffer and drawn at
// once, centred on the screen's middle column.

#include "app/screens.h"

#include <cstdio>

#include "app/frame_clock.h"
#include "app/game_flow.h"
#include "app/round_stats.h"
#include "gfx/font.h"
#include "gfx/sprites.h"
#include "store/highscore_table.h"

namespace {

constexpr int32_t kCentre = 320;
char g_line[128];

void DrawLine(int32_t y, int32_t charWidth, int32_t lineHeight) {
    DrawText(kCentre, y, g_line, charWidth, lineHeight, 1);
}

int32_t HighscoreRowY(int32_t row) { return row == 0 ? 150 : 152 + 17 * row; }

struct MenuLine {
    const char* pattern;
    int32_t y;
    char selectedFirst;
    char selectedSecond;
};

// ENDE stands at 450, below the start of its band at 445, and its markers
// point outwards.
constexpr MenuLine kMenu[4] = {
    {"%c START %c", 400, '>', '<'},
    {"%c HIGHSCORE %c", 415, '>', '<'},
    {"%c HILFE-CREDITS %c", 430, '>', '<'},
    {"%c ENDE %c", 450, '<', '>'},
};

constexpr int32_t kPointerFrames = 6;

}  // namespace

void DrawHud() {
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
        if (row.kills <= 0) continue;
        // The new row flashes its markers in the frames the 100-ms clock fires.
        if (i == gameFlow.newEntryRow && frameClock.tick100 == 1)
            std::snprintf(g_line, sizeof(g_line), "< %-2d %-20s %4d  %7d >", i + 1, row.name,
                          row.kills, row.points);
        else
            std::snprintf(g_line, sizeof(g_line), "%-2d %-20s %4d  %7d", i + 1, row.name, row.kills,
                          row.points);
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
    DrawLine(150, 12, 10);
}

void DrawMenuScreen() {
    for (int32_t i = 0; i < 4; ++i) {
        const MenuLine& item = kMenu[i];
        const bool selected = gameFlow.menuSelection == i;
        std::snprintf(g_line, sizeof(g_line), item.pattern, selected ? item.selectedFirst : ' ',
                      selected ? item.selectedSecond : ' ');
        DrawLine(item.y, 11, 10);
    }
    if (frameClock.tick100 == 1) gameFlow.phaseCounter = (gameFlow.phaseCounter + 1) % kPointerFrames;
    DrawSprite(mouseX, mouseY, SPR_MENU_CURSOR_FIRST + gameFlow.phaseCounter);
}

void DrawSoundOffIcon() { DrawSprite(624, 464, SPR_SOUND_OFF); }
