#pragma once
// What the game writes on the screen outside the intro: the HUD line of a
// round, the highscore list, the name prompt, the menu, the sound-off sign.

void DrawHud();
void DrawHighscoreScreen();
void DrawNameEntryScreen();
void DrawMenuScreen();
void DrawSoundOffIcon();
