#pragma once
// The program's life in three pieces that every host can drive: start, one
// turn, end. A blocking host (WinMain) loops over turns and paces each
// frame; a host that is called back once per display frame (the browser)
// calls one turn each time and never waits.

enum class TurnResult {
    Quit,   // WM_QUIT was served: call GameEnd
    Frame,  // a frame ran and was shown
    Idle,   // inactive: no frame ran
};

// The start-up steps in their order. False when the program is to end at
// once; GameEnd then gives the exit code.
bool GameStart();

// Serves every waiting message, then runs one frame while the application
// is active. While inactive it waits for the next host event when `mayWait`,
// or returns Idle at once.
TurnResult GameTurn(bool mayWait);

// The exit code (the one WM_QUIT carried, 0 when start-up failed).
int GameEnd();

// The blocking loop of a host that waits for its own events: turns until
// the game quits, each shown frame paced to the display. Call after a
// successful GameStart; returns GameEnd().
int RunTurnsUntilQuit();

// For hosts whose program can be closed without any exit handler running (a
// browser tab): the game's files stored as they change, not only at the end.
// Stores the highscore table when its rows differ from what was last read
// or stored; true when it stored them.
bool StoreNewResults();
// Stores the table as above, and the options, as the game's end would.
void StoreGameFiles();
