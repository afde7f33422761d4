#include "hosts/web/web_pad.h"

#include <emscripten.h>

#include "app/program.h"
#include "platform/host.h"
#include "hosts/pad_mapping.h"
#include "hosts/web/press_turn.h"
#include "hosts/web/web_host.h"

namespace webhost {
namespace {

// The Gamepad API's standard layout: button index to the mapping's bit.
constexpr uint32_t kStandardButtons[16] = {
    pad::kA,    pad::kB,     pad::kX,    pad::kY,     pad::kLeftShoulder, pad::kRightShoulder,
    0,          0,                           // the triggers, read as values
    pad::kBack, pad::kStart, 0,          0,  // the stick presses
    pad::kUp,   pad::kDown,  pad::kLeft, pad::kRight,
};

pad::PadMapping g_mapping;
uint32_t g_lastRead = 0;
bool g_read = false;

}  // namespace

void PollPad() {
    int raw[5];
    pad::PadState state{};
    if (zorva_web_read_pad(raw)) {
        state.connected = true;
        state.leftX = static_cast<int16_t>(raw[0]);
        state.leftY = static_cast<int16_t>(raw[1]);
        state.leftTrigger = static_cast<uint16_t>(raw[2]);
        state.rightTrigger = static_cast<uint16_t>(raw[3]);
        for (int i = 0; i < 16; ++i)
            if (raw[4] & (1 << i)) state.buttons |= kStandardButtons[i];
    }
    const uint32_t now = host::Ticks();
    const uint32_t elapsed = g_read ? now - g_lastRead : 0;
    g_lastRead = now;
    g_read = true;
    pad::Feed(g_mapping, state, elapsed, program::CurrentFlow() == program::Flow::NameEntry);
}

}  // namespace webhost

// The page saw a controller's button newly down between turns: its turn
// runs now, as a mouse press's does.
extern "C" EMSCRIPTEN_KEEPALIVE void zorva_web_pad_press() { webhost::TurnOnPress(); }
