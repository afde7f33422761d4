#pragma once
// The program as every host runs it (see platform/host.h): start, turns,
// shutdown. A blocking host (SDL, Windows, the driver) calls
//
//     if (program::Start()) program::RunBlocking();
//     return program::Shutdown();
//
// which is the game's WinMain with its exit handlers made explicit. A host
// that is called back once per display frame (the browser) calls Turn each
// time instead of RunBlocking and never waits.

#include <cstdint>
#include <cstdio>

struct HighscoreTable;

namespace program {

enum class TurnResult {
    Quit,   // WM_QUIT was served: call Shutdown
    Frame,  // a frame ran and was shown
    Idle,   // inactive: no frame ran
};

// The start-up steps in their order (app/startup.h). False when the program
// is to end at once; Shutdown then ends it.
bool Start();

// Serves every waiting message, then runs one frame while the application
// is active. While inactive it waits for the next host event when `mayWait`,
// or returns Idle at once.
TurnResult Turn(bool mayWait);

// Turns until the game quits, each shown frame paced to the display.
void RunBlocking();

// The end, after the loop or a failed start, in the order the game needs:
// the audio output stops (its thread mixes the game's sounds), the
// highscore file is saved if a result entered the table, then the black pen
// and brush are deleted. The options were saved when the window was
// destroyed. Returns the exit code (the one WM_QUIT carried, 0 when the
// start failed). A second call only returns the code.
int Shutdown();

// For hosts whose program can vanish without a shutdown (a browser tab):
// saves the highscore file as soon as a result entered the table, not only
// at the end. True when it saved.
bool SaveNewResults();
// Saves what the end would: new results, and the options.
void SaveFiles();

// The highscore list as the game holds it (read at start-up, with the
// results entered since).
const HighscoreTable& Highscores();

// Where the game's flow stands, as a host's controls around the picture need
// it: a round keeps the screen awake, a waiting name opens a keyboard and
// has a controller pick letters. Read only; nothing of the game changes.
enum class Flow { Other, Round, NameEntry };
Flow CurrentFlow();

// Whether a left press at this position of the screen would end the
// program: the menu is up and the position lies in the band of its last
// item (a press there chooses the item under it). A page's touch controls
// ask the player before they pass such a press on. Read only.
bool PressEndsProgram(int x, int y);

// The name entered so far (zero-terminated, at most 19 characters), as the
// game holds and shows it.
const char* PlayerName();

// The game's state as the headless driver prints it (one JSON line), with
// `presents` the frames the host has shown: a watched recording's end.
void PrintState(std::FILE* out, uint64_t presents);

}  // namespace program
