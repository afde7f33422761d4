#pragma once
// What can be put into the background surface as a whole: black, or a
// picture. Which one a game state shows is the game's choice.

#include "gfx/black_pen_brush.h"

// Fills the whole background surface with the black pen and brush.
void FillBackgroundBlack(const BlackPenBrush& black);
// Copies the named picture over the whole background surface; a missing
// picture leaves the surface as it was.
void LoadBackgroundPicture(const char* name);
