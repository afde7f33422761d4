#include "hosts/web/key_map.h"

#include <cstring>

#include "platform/win32/win32.h"

namespace webhost {

const SecondKey kSecondKeys[4] = {
    {"Insert", VK_F1},
    {"Home", VK_F11},
    {"End", VK_F12},
    {"Delete", VK_ESCAPE},
};

namespace {

struct CodeRow {
    const char* code;
    uint32_t gameKey;
};

// Keys whose legacy keyCode differs between browsers or keyboard layouts,
// or that share a code with another key; the rest use keyCode directly.
constexpr CodeRow kCodes[] = {
    {"Escape", VK_ESCAPE},  {"Enter", VK_RETURN}, {"NumpadEnter", VK_RETURN},
    {"Backspace", VK_BACK}, {"Tab", 0x09},        {"Space", 0x20},
    {"F1", VK_F1},          {"F2", VK_F2},        {"F8", VK_F8},
    {"F11", VK_F11},        {"F12", VK_F12},
};

}  // namespace

uint32_t GameKeyFor(const char* code, uint32_t keyCode) {
    if (code) {
        for (const SecondKey& k : kSecondKeys)
            if (std::strcmp(code, k.code) == 0) return k.gameKey;
        for (const CodeRow& row : kCodes)
            if (std::strcmp(code, row.code) == 0) return row.gameKey;
    }
    // The game's codes are one byte; a browser's larger codes (IME and
    // composition placeholders) mean nothing to it.
    return keyCode > 0 && keyCode < 0x100 ? keyCode : 0;
}

bool PageKeepsKey(uint32_t gameKey) {
    if (gameKey >= 0x70 && gameKey <= 0x87) return true;  // F1 .. F24
    switch (gameKey) {
        case VK_ESCAPE:
        case VK_RETURN:
        case VK_BACK:
        case 0x09:  // Tab
        case 0x21:
        case 0x22:  // Page Up/Down
        case 0x23:
        case 0x24:  // End, Home
        case 0x25:
        case 0x26:
        case 0x27:
        case 0x28:  // arrows
        case 0x2D:
        case 0x2E:  // Insert, Delete
            return true;
        default:
            return false;
    }
}

int TypedByte(uint32_t charCode) {
    if (charCode == 0 || charCode > 0xFF) return -1;
    if (charCode == VK_BACK || charCode == VK_RETURN || charCode == VK_ESCAPE) return -1;
    return static_cast<int>(charCode);
}

}  // namespace webhost
