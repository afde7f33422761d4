/*
 * Turns keys, typed characters and mouse events into changes of gameFlow, roundStats and options,
 * which the frame driver reads for its next picture. The state in gameFlow decides what most
 * events mean, so one left press may leave the help page, pick a menu item or fire. Mouse moves
 * store the position and the menu selection, and a later press in the menu relies on those stored
 * values.
 */
#include "app/input.h"

#include "app/game_flow.h"
#include "app/globals.h"
#include "app/menu_layout.h"
#include "app/round_stats.h"
#include "replay/round_watch.h"
#include "app/sound_cue.h"
#include "gfx/font.h"
#include "gfx/sprites.h"
#include "sim/shot.h"
#include "sound/sound.h"
#include "store/highscore_table.h"
#include "store/options.h"

namespace {

constexpr WPARAM CHAR_ENTER = 13;
constexpr signed char CHAR_BACKSPACE = 8;

bool InFontCharset(signed char c) {
    // The same search as the font's: all positions of the table, the zero
    // bytes behind the characters included.
    for (int i = 0; i < CHARSET_SCAN_LENGTH; ++i)
        if (static_cast<signed char>(FONT_CHARSET[i]) == c) return true;
    return false;
}

// A bullet hole in the background where the shot went, the shot's hits
// counted into the round, and a cry for each figure that lost its legs.
void ShowShotOutcome(const ShotOutcome& outcome) {
    DrawSprite(outcome.holeX - 7, outcome.holeY - 7, SPR_BULLET_HOLE);
    for (int32_t i = 0; i < outcome.legHits; ++i) PlayCue(SND_CRY, -1, -1);
    roundStats.score += outcome.points;
    roundStats.hits += outcome.hits;
    roundStats.headHits += outcome.headHits;
    roundStats.bodyHits += outcome.bodyHits;
}

// The shell is spent whether or not the shot hits. The sound is placed at the last mouse move,
// while the hit test takes the coordinates of the press itself. With no shell left, no counter
// changes.
void FireShotgun(LPARAM position) {
    if (roundStats.shells > 0) {
        roundStats.shells -= 1;
        roundStats.shotsFired += 1;
        PlayCue(SND_SHOT, mouseX, mouseY);
        const ShotOutcome outcome = ResolveShot(objectPool, static_cast<double>(LowWord(position)),
                                                static_cast<double>(HighWord(position)));
        ShowShotOutcome(outcome);
        replay::WatchShot(outcome.hits);
    } else {
        PlayCue(SND_EMPTY, -1, -1);
    }
}

void ChooseMenuItem(HWND hwnd) {
    switch (gameFlow.menuSelection) {
        case MENU_START:
            gameFlow.state = STATE_GET_READY;
            // The menu pointer's animation uses the same field, so a leftover frame number of 4
            // would end the lead-in at its first one-second tick instead of the second.
            gameFlow.phaseCounter = 0;
            break;
        case MENU_HIGHSCORE:
            gameFlow.state = STATE_HIGHSCORE;
            break;
        case MENU_HELP:
            gameFlow.state = STATE_HELP;
            break;
        case MENU_END:
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

}  // namespace

void OnKeyDown(HWND hwnd, WPARAM key) {
    switch (key) {
        case VK_ESCAPE:
            // Abandons the round: no result, the pool and counters stay.
            if (gameFlow.state == STATE_PLAYING) gameFlow.state = STATE_MENU;
            break;
        case VK_F1:
            if (gameFlow.state == STATE_PLAYING) {
                options.crosshairStyle += 1;
                if (options.crosshairStyle > CROSSHAIR_STYLES - 1) options.crosshairStyle = 0;
            }
            break;
        case VK_F2:
            // Without a sound device the switch stays at the 0 that start-up gave it.
            if (options.soundAvailable == 1) options.soundOn = options.soundOn == 0 ? 1 : 0;
            break;
        case VK_F8:
            gameFlow.state = STATE_INTRO;
            break;
        case VK_F11:
            PlayCue(SND_RATCHET, -1, -1);
            break;
        case VK_F12:
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

void OnChar(WPARAM code) {
    // The tests form one chain, so a single Enter moves one screen on: from the name to the list,
    // and the next one from there to the menu.
    if (code == CHAR_ENTER && gameFlow.state == STATE_HIGHSCORE) {
        gameFlow.state = STATE_MENU;
    } else if (code == CHAR_ENTER && gameFlow.state == STATE_NAME_ENTRY) {
        gameFlow.state = STATE_HIGHSCORE;
        const int32_t row =
            InsertHighscore(highscoreTable, gameFlow.playerName, roundStats.hits, roundStats.score);
        // A result that missed the table leaves no row to highlight; the watcher below still gets
        // the row as InsertHighscore returned it.
        gameFlow.newEntryRow = row == HIGHSCORE_NOT_ENTERED ? NO_NEW_ROW : row;
        replay::WatchResultEntered(row, gameFlow.playerName, roundStats.hits, roundStats.score);
    } else if (gameFlow.state == STATE_NAME_ENTRY) {
        EditPlayerName(gameFlow.playerName, static_cast<signed char>(code), PLAYER_NAME_MAX_LENGTH);
    }
}

void OnMouseMove(LPARAM position) {
    SetCursor(nullptr);
    mouseX = LowWord(position);
    mouseY = HighWord(position);
    if (gameFlow.state == STATE_MENU && mouseY > MENU_TOP) {
        // The height is above 400 here, so the item is 0 to 3 and not -1: 401 gives 0, 445 gives
        // 45 / 15 = 3. Comparing with the old item keeps moves within one band silent.
        const int32_t item = MenuItemAt(mouseY);
        if (item != gameFlow.menuSelection) {
            PlayCue(SND_SELECT, -1, -1);
            gameFlow.menuSelection = item;
        }
    }
}

void OnLeftButtonDown(HWND hwnd, LPARAM position) {
    if (gameFlow.state == STATE_HELP || gameFlow.state == STATE_HIGHSCORE) {
        gameFlow.state = STATE_MENU;
    } else if (gameFlow.state == STATE_MENU) {
        if (mouseY > MENU_TOP) ChooseMenuItem(hwnd);
    } else if (gameFlow.state == STATE_PLAYING) {
        replay::WatchPress();
        FireShotgun(position);  // no rate limit: every press with a shell is a shot
    }
}

void OnRightButtonDown() {
    if (gameFlow.state == STATE_PLAYING) replay::WatchPress();
    if (gameFlow.state == STATE_PLAYING && roundStats.shells < MAX_SHELLS) {
        roundStats.shells += 1;
        PlayCue(SND_RELOAD, -1, -1);
    }
}

void EditPlayerName(char* name, signed char character, int maxLength) {
    int length = 0;
    while (name[length] != '\0') ++length;
    // Every character clicks, whether it is kept or not.
    PlayCue(SND_SELECT, 0, 0);
    if (character == CHAR_BACKSPACE) {
        if (length > 0) name[length - 1] = '\0';
        return;
    }
    // With a limit of 19 the last character goes to index 18 and the zero byte to 19, the end of
    // the 20-byte buffer. Backspace has returned by now, so a full name can still be shortened.
    if (length >= maxLength) return;
    if (InFontCharset(character)) {
        name[length] = static_cast<char>(character);
        name[length + 1] = '\0';
    } else if (character >= 'a' && character <= 'z') {
        // Reached only when the font's table lacks the lower-case letter itself: 'a', 97, becomes
        // 65, 'A'.
        name[length] = static_cast<char>(character - 32);
        name[length + 1] = '\0';
    }
}
