#pragma once
// The key codes a host posts (host::PostKey in platform/host.h): the codes
// the game's key handling reads, which are Win32's virtual-key codes.
// Letters and digits post their upper-case character ('A' to 'Z', '0' to
// '9'). Plain constants, so that a host which includes its system's own
// headers can include this one too.

#include <cstdint>

namespace host {
namespace key {

constexpr uint32_t kBackspace = 0x08;
constexpr uint32_t kTab = 0x09;
constexpr uint32_t kEnter = 0x0D;
constexpr uint32_t kShift = 0x10;
constexpr uint32_t kControl = 0x11;
constexpr uint32_t kAlt = 0x12;
constexpr uint32_t kPause = 0x13;
constexpr uint32_t kCapsLock = 0x14;
constexpr uint32_t kEscape = 0x1B;
constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kPageUp = 0x21;
constexpr uint32_t kPageDown = 0x22;
constexpr uint32_t kEnd = 0x23;
constexpr uint32_t kHome = 0x24;
constexpr uint32_t kLeft = 0x25;
constexpr uint32_t kUp = 0x26;
constexpr uint32_t kRight = 0x27;
constexpr uint32_t kDown = 0x28;
constexpr uint32_t kPrintScreen = 0x2C;
constexpr uint32_t kInsert = 0x2D;
constexpr uint32_t kDelete = 0x2E;
constexpr uint32_t kLeftWindows = 0x5B;
constexpr uint32_t kRightWindows = 0x5C;
constexpr uint32_t kApplications = 0x5D;
constexpr uint32_t kNumpad0 = 0x60;  // to kNumpad0 + 9
constexpr uint32_t kMultiply = 0x6A;
constexpr uint32_t kAdd = 0x6B;
constexpr uint32_t kSubtract = 0x6D;
constexpr uint32_t kDecimal = 0x6E;
constexpr uint32_t kDivide = 0x6F;
constexpr uint32_t kF1 = 0x70;  // to kF1 + 23, F24
constexpr uint32_t kF2 = 0x71;
constexpr uint32_t kF8 = 0x77;
constexpr uint32_t kF11 = 0x7A;
constexpr uint32_t kF12 = 0x7B;
constexpr uint32_t kF24 = 0x87;
constexpr uint32_t kNumLock = 0x90;
constexpr uint32_t kScrollLock = 0x91;

}  // namespace key
}  // namespace host
