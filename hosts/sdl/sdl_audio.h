#pragma once
// The SDL audio device's rest while the game waits: a device that only
// plays silence is held still, so an inactive game uses no CPU at all.

namespace sdlhost {

// Called by the event wait while the game is inactive. Holds the device
// still once its last periods were silent; true when it is held (or there
// is no device), so the wait may block for good.
bool RestAudioIfSilent();

// Lets a held device run again: the game is active, or is about to touch
// its sound buffers.
void WakeAudio();

// The game is told there is no sound device: a replay of a game that had
// none plays the same way.
void KeepAudioClosed();

}  // namespace sdlhost
