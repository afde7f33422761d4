#pragma once
// What the game writes on the screen outside the intro: the HUD line of a
// round, the highscore list, the name prompt, the menu, the sound-off sign.
// Drawing changes nothing of the game.

void DrawHud();
void DrawHighscoreScreen();
void DrawNameEntryScreen();
void DrawMenuScreen();
void DrawSoundOffIcon();

// The menu pointer's next animation frame; once per firing of the 100-ms
// clock while the menu shows.
void AdvanceMenuPointer();
