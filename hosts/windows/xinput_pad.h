#pragma once
// Game controllers through XInput, loaded from the system's own DLL when
// the game first looks for one (no controller support is no error). The
// first connected controller plays; one plugged in later is found within a
// second, one pulled out is let go.

namespace winhost {

// Reads the playing controller and posts what it did since the last read.
void PollXInput();

}  // namespace winhost
