#pragma once
// `zorva --submit FILE --board URL`: sends one recording to a board of
// proven scores (zorva-board) and prints what the board answered. Only
// when the player asks: the game itself never sends anything.

// Returns 0 when the board accepted the recording, 1 when it answered with
// a refusal, 2 when the recording could not be read or the board reached.
int SubmitToBoard(const char* recordingPath, const char* boardUrl);
