/*
 * Runs the registered turn on a press, after trimming queued audio.
 */
#include "hosts/web/press_turn.h"

#include "hosts/web/web_host.h"

namespace webhost {
namespace {

void (*g_turn)() = nullptr;
bool g_running = false;

}  // namespace

void SetPressTurn(void (*turn)()) { g_turn = turn; }

void TurnOnPress() {
    if (!g_turn || g_running) return;
    g_running = true;
    TakeBackQueued();
    // The turn may clear g_turn itself, when the game quits inside it.
    g_turn();
    g_running = false;
}

}  // namespace webhost
