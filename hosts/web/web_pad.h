#pragma once
// Game controllers on the page (the Gamepad API), through the same mapping
// as every host's controllers (hosts/pad_mapping.h).

namespace webhost {

// Reads the page's first connected controller and posts what it did since
// the last turn. Called once a turn, before the game takes its input.
void PollPad();

}  // namespace webhost
