#pragma once
// The program's highscore table over its file.

// Reads the highscore file into the table and registers its save at exit
// (once, however often it is called). The start-up calls it first of all,
// before the window exists.
void OpenHighscoreTable();
