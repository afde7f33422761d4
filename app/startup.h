#pragma once
// The start-up steps in their order: the highscore file, the window class
// and full-screen window, the options file, the display with its seven
// checkpoints, the colour keys, the sound device and the sound table.

// Non-zero when the program is to run, 0 when it is to end.
int InitApplication(int cmdShow);
