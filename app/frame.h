#pragma once
// The frame driver: the one routine that advances the game.

// Reads the time, follows the state with the background, runs the clocks and
// the once-per-second work, composes the frame and flips it.
void RunFrame();

// The work of each firing of the one-second clock: drops, the lead-in and
// the round schedule.
void RunOncePerSecond();

// Starts a round: RoundStats back to their reset values, the pool cleared.
void ResetGame();
