#include "platform/display_loss.h"

#include "platform/game_taps.h"

namespace platform {
namespace {
void (*g_handler)() = nullptr;
}

void SetDisplayLossHandler(void (*handler)()) { g_handler = handler; }

void ReportDisplayLoss() {
    // The game's next frames depend on it: a recording keeps it, and a
    // replay gives only the recorded ones.
    if (!TapDisplayLoss()) return;
    if (g_handler) g_handler();
}

}  // namespace platform
