#include "platform/display_loss.h"

namespace platform {
namespace {
void (*g_handler)() = nullptr;
}

void SetDisplayLossHandler(void (*handler)()) { g_handler = handler; }

void ReportDisplayLoss() {
    if (g_handler) g_handler();
}

}  // namespace platform
