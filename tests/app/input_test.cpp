// The window procedure's input rules: name typing, the menu bands and items,
// firing and reloading, and the function keys.

#include <cstring>
#include <string>

#include "app/input.h"
#include "tests/app/play_fixture.h"

namespace {

// Calls the handlers directly, without a window; the message queue is read just to see whether a
// handler posted WM_CLOSE.
class InputTest : public PlayTest {
protected:
    static void TypeBytes(const std::string& bytes) {
        // The unsigned char matters: where char is signed, the byte E4 would otherwise reach
        // OnChar as a negative number instead of 228.
        for (unsigned char c : bytes) OnChar(c);
    }
    static void MoveTo(int x, int y) { OnMouseMove(MakeMouseLParam(x, y)); }
    // Moves first because a menu click starts the item that the last move selected.
    static void ClickAt(int x, int y) {
        MoveTo(x, y);
        OnLeftButtonDown(nullptr, MakeMouseLParam(x, y));
    }
};

struct NameCase {
    const char* label;
    const char* start;
    // A hex escape runs on over following hex digits: in "J\xE4GER" it ends at the G, but a letter
    // from A to F there would need a split literal.
    const char* typed;  // bytes as WM_CHAR delivers them
    const char* name;
};

class NameTypingTest : public InputTest, public ::testing::WithParamInterface<NameCase> {};

// Nineteen characters and the terminator fill the HIGHSCORE_NAME_SIZE of 20 bytes that a table row
// has for the name.
TEST_P(NameTypingTest, KeepsOnlyFontCharactersUpToNineteen) {
    const NameCase c = GetParam();
    gameFlow.state = STATE_NAME_ENTRY;
    // Stands for the name left from an earlier round. Typing continues at its end: OLD, Backspace
    // and X give OLX.
    std::strcpy(gameFlow.playerName, c.start);
    TypeBytes(c.typed);
    EXPECT_STREQ(gameFlow.playerName, c.name);
    EXPECT_EQ(gameFlow.state, STATE_NAME_ENTRY);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameTypingTest,
    ::testing::Values(
        NameCase{"LowerCaseRaised", "", "max 1!", "MAX 1!"},
        NameCase{"UmlautByteDropped", "", "J\xE4GER", "JGER"},  // the umlaut byte is dropped
        NameCase{"MarksOutsideTheFontDropped", "", "a.b;c\"d\tz",
                 "ABCDZ"},  // marks outside the font too
        NameCase{"DigitsAndTheFontsMarks", "", "0-9:?,<>", "0-9:?,<>"},
        NameCase{"TwentiethCharacterIgnored", "", "ABCDEFGHIJKLMNOPQRST",
                 "ABCDEFGHIJKLMNOPQRS"},  // 20th ignored
        NameCase{"BackspaceAfterTheLimit", "", "ABCDEFGHIJKLMNOPQRST\b",
                 "ABCDEFGHIJKLMNOPQR"},  // then Backspace
        NameCase{"BackspaceThenAnotherLast", "", "ABCDEFGHIJKLMNOPQRS\bX", "ABCDEFGHIJKLMNOPQRX"},
        NameCase{"BackspaceOnEmpty", "", "\b\bA", "A"},  // Backspace on empty
        NameCase{"LastNameKept", "OLD", "\bX", "OLX"}),
    [](const ::testing::TestParamInfo<NameCase>& c) {
        // The label becomes part of the test's name, so it must be unique and made of letters and
        // digits.
        return std::string(c.param.label);
    });  // the last name is kept

TEST_F(InputTest, EnterInNameEntryInsertsTheRoundAndShowsTheList) {
    gameFlow.state = STATE_NAME_ENTRY;
    roundStats.hits = 12;
    roundStats.score = 555;
    // The carriage return is character 13, the same Enter that is sent as a number below.
    TypeBytes("ute\r");
    EXPECT_EQ(gameFlow.state, STATE_HIGHSCORE);
    EXPECT_EQ(gameFlow.newEntryRow, 0);
    HighscoreEntry row;
    GetHighscoreRow(highscoreTable, 0, &row);
    EXPECT_STREQ(row.name, "UTE");
    EXPECT_EQ(row.kills, 12);
    EXPECT_EQ(row.points, 555);
    EXPECT_EQ(highscoreTable.changed, 1);

    OnChar(13);  // Enter in the list returns to the menu
    EXPECT_EQ(gameFlow.state, STATE_MENU);
    OnChar(13);  // and does nothing there
    EXPECT_EQ(gameFlow.state, STATE_MENU);
    // Leaving the list keeps the mark on the new row, and the second Enter, in the menu, inserts
    // nothing that could move it.
    EXPECT_EQ(gameFlow.newEntryRow, 0);
}

// A round with no name and no kills still takes the first row of an empty table.
TEST_F(InputTest, EnterAcceptsAnEmptyName) {
    gameFlow.state = STATE_NAME_ENTRY;
    OnChar(13);
    EXPECT_EQ(gameFlow.state, STATE_HIGHSCORE);
    HighscoreEntry row;
    GetHighscoreRow(highscoreTable, 0, &row);
    EXPECT_STREQ(row.name, "");
    EXPECT_EQ(row.kills, 0);
}

TEST_F(InputTest, CharactersOutsideNameEntryChangeNothing) {
    // STATE_HIGHSCORE is left out because Enter does act there: it returns to the menu.
    for (int32_t state : {STATE_MENU, STATE_PLAYING, STATE_INTRO, STATE_HELP}) {
        gameFlow.state = state;
        TypeBytes("ab\r");
        EXPECT_EQ(gameFlow.state, state);
        EXPECT_STREQ(gameFlow.playerName, "");
    }
}

TEST_F(InputTest, MenuBandsFollowTheMouse) {
    gameFlow.state = STATE_MENU;
    const struct {
        int y;
        int32_t selection;
    } cases[] = {{401, MENU_START}, {414, MENU_START}, {415, MENU_HIGHSCORE}, {429, MENU_HIGHSCORE},
                 {430, MENU_HELP},  {444, MENU_HELP},  {445, MENU_END},       {479, MENU_END},
                 {400, MENU_END},   {0, MENU_END},     {414, MENU_START},     {200, MENU_START}};
    for (const auto& c : cases) {
        MoveTo(320, c.y);
        EXPECT_EQ(gameFlow.menuSelection, c.selection) << "y " << c.y;
        EXPECT_EQ(mouseY, c.y);
    }
    EXPECT_EQ(mouseX, 320);
}

TEST_F(InputTest, MouseOutsideTheMenuKeepsTheSelection) {
    gameFlow.state = STATE_PLAYING;
    MoveTo(10, 460);
    EXPECT_EQ(gameFlow.menuSelection, MENU_START);
    EXPECT_EQ(mouseX, 10);
    EXPECT_EQ(mouseY, 460);
}

TEST_F(InputTest, MenuClickStartsTheSelectedItemBelowLine400) {
    const struct {
        int y;
        int32_t state;
        int closes;
    } cases[] = {{405, STATE_GET_READY, 0},
                 {420, STATE_HIGHSCORE, 0},
                 {435, STATE_HELP, 0},
                 {470, STATE_MENU, 1}};
    for (const auto& c : cases) {
        gameFlow.state = STATE_MENU;
        // Not zero, so that the reset on starting a round can be seen; a leftover count would
        // shorten the lead-in.
        gameFlow.phaseCounter = 4;
        ClickAt(320, c.y);
        EXPECT_EQ(gameFlow.state, c.state) << "y " << c.y;
        // The last item leaves the state alone and posts WM_CLOSE. Draining also empties the queue
        // for the next case.
        EXPECT_EQ(DrainMessages(), c.closes) << "y " << c.y;
        if (c.state == STATE_GET_READY) {
            EXPECT_EQ(gameFlow.phaseCounter, 0);
        }
    }

    // On or above the first item's line nothing starts, whatever is selected.
    gameFlow.state = STATE_MENU;
    MoveTo(320, 405);
    ClickAt(320, 400);
    EXPECT_EQ(gameFlow.state, STATE_MENU);
    EXPECT_EQ(DrainMessages(), 0);
}

TEST_F(InputTest, LeftButtonOutsideMenuAndRound) {
    const struct {
        int32_t from, to;
    } cases[] = {{STATE_HELP, STATE_MENU},
                 {STATE_HIGHSCORE, STATE_MENU},
                 {STATE_INTRO, STATE_INTRO},
                 {STATE_GET_READY, STATE_GET_READY},
                 {STATE_NAME_ENTRY, STATE_NAME_ENTRY}};
    for (const auto& c : cases) {
        gameFlow.state = c.from;
        ClickAt(320, 470);  // in the ENDE band, which must not count here
        EXPECT_EQ(gameFlow.state, c.to) << "from " << c.from;
        // From the help page and the list the click leads to the menu; no WM_CLOSE shows that the
        // same click does not go on to start the menu item under it.
        EXPECT_EQ(DrainMessages(), 0);
    }
    EXPECT_EQ(roundStats.shotsFired, 0);
}

TEST_F(InputTest, FiveShellsThenTheGunIsEmpty) {
    gameFlow.state = STATE_PLAYING;
    for (int i = 1; i <= 6; ++i) {
        ClickAt(10, 10 * i);
        // The sixth click finds no shell: shells stay at 0 and shotsFired at 5, so an empty gun
        // does not count as a shot.
        EXPECT_EQ(roundStats.shells, i <= 5 ? 5 - i : 0) << "click " << i;
        EXPECT_EQ(roundStats.shotsFired, i <= 5 ? i : 5) << "click " << i;
    }
    // Reloading loads one shell per right click, up to five.
    for (int i = 1; i <= 7; ++i) {
        OnRightButtonDown();
        EXPECT_EQ(roundStats.shells, i <= 5 ? i : 5) << "reload " << i;
    }
}

TEST_F(InputTest, ShotUsesTheClickPositionNotTheLastMove) {
    gameFlow.state = STATE_PLAYING;
    objectPool.SpawnObject(100.0, 300.0, 0.0, 90.0, KIND_FIGURE, 0, 0);
    MoveTo(500, 50);
    OnLeftButtonDown(nullptr, MakeMouseLParam(100, 289));
    EXPECT_EQ(roundStats.score, 60);
    EXPECT_EQ(roundStats.headHits, 1);
    // The click leaves the stored mouse position where the last move put it.
    EXPECT_EQ(mouseX, 500);
}

TEST_F(InputTest, EveryShotAddsItsHitsToTheRoundButLegHitsAreNotCounted) {
    gameFlow.state = STATE_PLAYING;
    // Starting values other than zero show that a shot adds to the round's totals instead of
    // replacing them.
    roundStats.score = 100;
    roundStats.hits = 3;
    // The three figures overlap so that one shot at (100, 298) meets each at a different height;
    // dy is the shot's line minus the figure's y, here 298 - 300.
    objectPool.SpawnObject(100.0, 300.0, 0.0, 90.0, KIND_FIGURE, 0, 0);  // legs: dy -2
    objectPool.SpawnObject(104.0, 312.0, 0.0, 90.0, KIND_FIGURE, 0, 0);  // head: dy -14
    objectPool.SpawnObject(96.0, 305.0, 0.0, 90.0, KIND_FIGURE, 0, 0);   // body: dy -7
    ClickAt(100, 298);
    EXPECT_EQ(roundStats.score, 100 + 20 + 60 + 50 + 20);  // the body's head part is hit too
    // The leg hit is among these three although legHits stays at 0, so hits is not the sum of the
    // three part counters.
    EXPECT_EQ(roundStats.hits, 3 + 3);
    EXPECT_EQ(roundStats.headHits, 1);
    EXPECT_EQ(roundStats.bodyHits, 1);
    EXPECT_EQ(roundStats.legHits, 0);  // only ever reset
}

TEST_F(InputTest, AResultThatMakesNoRowClearsTheMark) {
    // Written straight into the table, which leaves changed at 0. With 50 kills in each row, 49
    // beat none and the points do not matter.
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) highscoreTable.kills[i] = 50;
    gameFlow.state = STATE_NAME_ENTRY;
    // A mark from an earlier result; if it stayed, the list would point at a row this round did
    // not make.
    gameFlow.newEntryRow = 3;
    roundStats.hits = 49;
    OnChar(13);
    EXPECT_EQ(gameFlow.state, STATE_HIGHSCORE);
    EXPECT_EQ(gameFlow.newEntryRow, NO_NEW_ROW);
    // Still 0, so SaveHighscoresIfChanged has nothing to write.
    EXPECT_EQ(highscoreTable.changed, 0);
}

TEST_F(InputTest, ReloadOnlyInARound) {
    // Below the limit of five, so that a reload in the wrong state would show.
    roundStats.shells = 2;
    for (int32_t state : {STATE_MENU, STATE_NAME_ENTRY, STATE_GET_READY}) {
        gameFlow.state = state;
        OnRightButtonDown();
        EXPECT_EQ(roundStats.shells, 2);
    }
}

TEST_F(InputTest, F1CyclesTheCrosshairOnlyInARound) {
    OnKeyDown(nullptr, VK_F1);
    EXPECT_EQ(options.crosshairStyle, 1);  // in the intro: nothing
    gameFlow.state = STATE_MENU;
    OnKeyDown(nullptr, VK_F1);
    EXPECT_EQ(options.crosshairStyle, 1);

    gameFlow.state = STATE_PLAYING;
    // Nine presses from style 1 pass through the nine styles and back; after 8 comes 0, which
    // keeps the style below CROSSHAIR_STYLES.
    const int32_t expected[] = {2, 3, 4, 5, 6, 7, 8, 0, 1};
    for (int32_t style : expected) {
        OnKeyDown(nullptr, VK_F1);
        EXPECT_EQ(options.crosshairStyle, style);
    }
}

// Unlike F1, F2 also works outside a round: the first toggle happens in the intro, the second
// while playing.
TEST_F(InputTest, F2TogglesSoundOnlyWhenAvailable) {
    options.soundAvailable = 0;
    options.soundOn = 0;
    OnKeyDown(nullptr, VK_F2);
    EXPECT_EQ(options.soundOn, 0);

    options.soundAvailable = 1;
    options.soundOn = 1;
    OnKeyDown(nullptr, VK_F2);
    EXPECT_EQ(options.soundOn, 0);
    gameFlow.state = STATE_PLAYING;
    OnKeyDown(nullptr, VK_F2);
    EXPECT_EQ(options.soundOn, 1);
}

TEST_F(InputTest, EscapeF8AndF12) {
    gameFlow.state = STATE_PLAYING;
    roundStats.score = 40;
    OnKeyDown(nullptr, VK_ESCAPE);
    EXPECT_EQ(gameFlow.state, STATE_MENU);
    EXPECT_EQ(roundStats.score, 40);  // the round is abandoned, not cleared

    // Escape leaves a round but does nothing in these states, so it does not cut name entry short.
    for (int32_t state : {STATE_MENU, STATE_HELP, STATE_NAME_ENTRY}) {
        gameFlow.state = state;
        OnKeyDown(nullptr, VK_ESCAPE);
        EXPECT_EQ(gameFlow.state, state);
    }
    for (int32_t state : {STATE_PLAYING, STATE_MENU, STATE_HIGHSCORE}) {
        gameFlow.state = state;
        OnKeyDown(nullptr, VK_F8);
        EXPECT_EQ(gameFlow.state, STATE_INTRO);
    }
    gameFlow.state = STATE_NAME_ENTRY;
    OnKeyDown(nullptr, VK_F12);
    EXPECT_EQ(gameFlow.state, STATE_NAME_ENTRY);
    // F12 asks for the end by posting one WM_CLOSE and leaves the state as it is. This call also
    // empties the queue, so the 0 below speaks for the two other keys alone.
    EXPECT_EQ(DrainMessages(), 1);
    OnKeyDown(nullptr, 'A');  // other keys are left alone
    OnKeyDown(nullptr, VK_F11);
    EXPECT_EQ(gameFlow.state, STATE_NAME_ENTRY);
    EXPECT_EQ(DrainMessages(), 0);
}

}  // namespace
