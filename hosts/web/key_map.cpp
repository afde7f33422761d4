#include "hosts/web/key_map.h"

#include <cstring>

#include "platform/host_keys.h"

namespace webhost {

namespace key = host::key;

const SecondKey kSecondKeys[4] = {
    {"Insert", key::kF1},
    {"Home", key::kF11},
    {"End", key::kF12},
    {"Delete", key::kEscape},
};

namespace {

struct CodeRow {
    const char* code;
    uint32_t gameKey;
};

// Keys whose legacy keyCode differs between browsers or keyboard layouts,
// or that share a code with another key; the rest use keyCode directly.
constexpr CodeRow kCodes[] = {
    {"Escape", key::kEscape},
    {"Enter", key::kEnter},
    {"NumpadEnter", key::kEnter},
    {"Backspace", key::kBackspace},
    {"Tab", key::kTab},
    {"Space", key::kSpace},
    {"F1", key::kF1},
    {"F2", key::kF2},
    {"F8", key::kF8},
    {"F11", key::kF11},
    {"F12", key::kF12},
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
    if (gameKey >= key::kF1 && gameKey <= key::kF24) return true;
    switch (gameKey) {
        case key::kEscape:
        case key::kEnter:
        case key::kBackspace:
        case key::kTab:
        case key::kPageUp:
        case key::kPageDown:
        case key::kEnd:
        case key::kHome:
        case key::kLeft:
        case key::kUp:
        case key::kRight:
        case key::kDown:
        case key::kInsert:
        case key::kDelete:
            return true;
        default:
            return false;
    }
}

int TypedByte(uint32_t charCode) {
    if (charCode == 0 || charCode > 0xFF) return -1;
    if (charCode == key::kBackspace || charCode == key::kEnter || charCode == key::kEscape)
        return -1;
    return static_cast<int>(charCode);
}

}  // namespace webhost
