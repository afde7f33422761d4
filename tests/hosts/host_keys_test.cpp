// The key codes hosts post (platform/host_keys.h) are the codes the game's
// key handling reads under its own Win32 names (platform/win32/win32.h).

#include "platform/host_keys.h"

#include <gtest/gtest.h>

#include "platform/win32/win32.h"

namespace {

struct KeyPair {
    const char* name;
    uint32_t hostKey;
    WPARAM gameKey;
};

const KeyPair kPairs[] = {
    {"Backspace", host::key::kBackspace, VK_BACK},
    {"Enter", host::key::kEnter, VK_RETURN},
    {"Escape", host::key::kEscape, VK_ESCAPE},
    {"F1", host::key::kF1, VK_F1},
    {"F2", host::key::kF2, VK_F2},
    {"F8", host::key::kF8, VK_F8},
    {"F11", host::key::kF11, VK_F11},
    {"F12", host::key::kF12, VK_F12},
};

TEST(HostKeys, AreTheGamesOwnKeyCodes) {
    for (const KeyPair& p : kPairs) EXPECT_EQ(p.hostKey, p.gameKey) << p.name;
}

TEST(HostKeys, FunctionKeysRunInOrderFromF1) {
    EXPECT_EQ(host::key::kF2, host::key::kF1 + 1);
    EXPECT_EQ(host::key::kF8, host::key::kF1 + 7);
    EXPECT_EQ(host::key::kF11, host::key::kF1 + 10);
    EXPECT_EQ(host::key::kF12, host::key::kF1 + 11);
    EXPECT_EQ(host::key::kF24, host::key::kF1 + 23);
}

}  // namespace
