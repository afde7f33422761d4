#pragma once
// The game is started once per benchmark process on the headless back end;
// each benchmark then sets up the scene it measures.

void StartGameOnce();
