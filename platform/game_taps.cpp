/*
 * Forwards each meeting of the game with its host to the one GameTaps object held in g_taps, and
 * gives a neutral answer when that pointer is null.
 */
#include "platform/game_taps.h"

namespace platform {
namespace {
// Not owned: the object must stay alive until SetGameTaps replaces it or clears it with null.
GameTaps* g_taps = nullptr;
}

void SetGameTaps(GameTaps* taps) { g_taps = taps; }
GameTaps* CurrentGameTaps() { return g_taps; }

uint32_t TapFrameClock(uint32_t hostTicks) {
    return g_taps ? g_taps->FrameClock(hostTicks) : hostTicks;
}

bool TapInputPosted(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return g_taps ? g_taps->InputPosted(message, wParam, lParam) : true;
}

void TapInputTaken(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (g_taps) g_taps->InputTaken(message, wParam, lParam);
}

// Without taps the answer must be false: true would have the game ask again instead of going on.
bool TapQueueEmpty() { return g_taps ? g_taps->QueueEmpty() : false; }

bool TapDisplayLoss() { return g_taps ? g_taps->DisplayLoss() : true; }

void TapSoundDevice(bool present) {
    if (g_taps) g_taps->SoundDevice(present);
}

void TapFileRead(const char* name, const void* data, size_t size, bool found) {
    if (g_taps) g_taps->FileRead(name, data, size, found);
}

void TapFileWrite(const char* name, const void* data, size_t size) {
    if (g_taps) g_taps->FileWrite(name, data, size);
}

}  // namespace platform
