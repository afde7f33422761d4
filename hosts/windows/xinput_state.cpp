/*
 * Copies a raw controller reading field by field into the pad layer's own form, remapping buttons
 * through a table and rescaling the axes that differ.
 */
#include "hosts/windows/xinput_state.h"

namespace winhost {
namespace {

struct BitPair {
    uint16_t xinput;
    uint32_t pad;
};
constexpr BitPair kBits[] = {
    {kXInputA, pad::kA},
    {kXInputB, pad::kB},
    {kXInputX, pad::kX},
    {kXInputY, pad::kY},
    {kXInputBack, pad::kBack},
    {kXInputStart, pad::kStart},
    {kXInputLeftShoulder, pad::kLeftShoulder},
    {kXInputRightShoulder, pad::kRightShoulder},
    {kXInputUp, pad::kUp},
    {kXInputDown, pad::kDown},
    {kXInputLeft, pad::kLeft},
    {kXInputRight, pad::kRight},
};

// -32768 (full up) turned would not fit: it becomes full down.
int16_t Turned(int16_t v) { return v == -32768 ? int16_t{32767} : static_cast<int16_t>(-v); }

// The product is at most 255 * 32767, which fits an int, so multiplying first loses nothing: 255
// gives 32767, 128 gives 16447.
uint16_t Spread(uint8_t trigger) { return static_cast<uint16_t>(trigger * 32767 / 255); }

}  // namespace

pad::PadState PadStateFromXInput(const XInputPad& x) {
    pad::PadState s{};
    s.connected = true;
    s.leftX = x.thumbLX;
    s.leftY = Turned(x.thumbLY);
    s.leftTrigger = Spread(x.leftTrigger);
    s.rightTrigger = Spread(x.rightTrigger);
    // Buttons start at zero, so a bit without a table entry is dropped.
    for (const BitPair& b : kBits)
        if (x.buttons & b.xinput) s.buttons |= b.pad;
    return s;
}

}  // namespace winhost
