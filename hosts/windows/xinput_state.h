#pragma once
// A controller's state as XInput reports it (XINPUT_GAMEPAD's fields, plain
// types), turned into the reading hosts/pad_mapping.h takes. Plain code
// without <windows.h>, built and tested on every build.

#include <cstdint>

#include "hosts/pad_mapping.h"

namespace winhost {

// XINPUT_GAMEPAD's button bits.
enum XInputButton : uint16_t {
    kXInputUp = 0x0001,
    kXInputDown = 0x0002,
    kXInputLeft = 0x0004,
    kXInputRight = 0x0008,
    kXInputStart = 0x0010,
    kXInputBack = 0x0020,
    kXInputLeftShoulder = 0x0100,
    kXInputRightShoulder = 0x0200,
    kXInputA = 0x1000,
    kXInputB = 0x2000,
    kXInputX = 0x4000,
    kXInputY = 0x8000,
};

struct XInputPad {
    uint16_t buttons;
    uint8_t leftTrigger, rightTrigger;  // 0..255
    int16_t thumbLX, thumbLY;           // up is positive
};

// The reading of a connected controller: y turned to point down, triggers
// spread over the full range.
pad::PadState PadStateFromXInput(const XInputPad& x);

}  // namespace winhost
