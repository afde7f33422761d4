// The page's keys, characters and kept keys as the game receives them.

#include "hosts/web/key_map.h"

#include <gtest/gtest.h>

#include "platform/win32/win32.h"

namespace {

struct KeyCase {
    const char* code;
    uint32_t keyCode;
    uint32_t gameKey;
};

TEST(WebKeyMap, KeysByCodeThenKeyCode) {
    const KeyCase cases[] = {
        {"F1", 112, VK_F1},
        {"F2", 113, VK_F2},
        {"F8", 119, VK_F8},
        {"F11", 122, VK_F11},
        {"F12", 123, VK_F12},
        {"Escape", 27, VK_ESCAPE},
        // The second keys stand for the browser's own.
        {"Insert", 45, VK_F1},
        {"Home", 36, VK_F11},
        {"End", 35, VK_F12},
        {"Delete", 46, VK_ESCAPE},
        {"Enter", 13, VK_RETURN},
        {"NumpadEnter", 13, VK_RETURN},
        {"Backspace", 8, VK_BACK},
        // Letters and digits keep their legacy codes, which are the game's.
        {"KeyA", 65, 'A'},
        {"Digit7", 55, '7'},
        // Without a code name the legacy code is used; codes above one byte
        // and none at all give nothing.
        {"", 113, VK_F2},
        {nullptr, 65, 'A'},
        {"Unidentified", 0, 0},
        {"Lang1", 0x1F0, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(webhost::GameKeyFor(c.code, c.keyCode), c.gameKey)
            << (c.code ? c.code : "(null)");
}

TEST(WebKeyMap, PageKeepsFunctionAndControlKeysOnly) {
    for (uint32_t f = VK_F1; f <= VK_F12; ++f) EXPECT_TRUE(webhost::PageKeepsKey(f)) << f;
    for (uint32_t key : {uint32_t{VK_ESCAPE}, uint32_t{VK_RETURN}, uint32_t{VK_BACK}, 0x09u, 0x2Du,
                         0x2Eu, 0x24u, 0x23u})
        EXPECT_TRUE(webhost::PageKeepsKey(key)) << key;
    // Keys that type characters must keep their default, or no keypress
    // follows and the name cannot be typed.
    for (uint32_t key : {0x20u, uint32_t{'A'}, uint32_t{'Z'}, uint32_t{'0'}, 0xBDu, 0x10u})
        EXPECT_FALSE(webhost::PageKeepsKey(key)) << key;
}

TEST(WebKeyMap, TypedCharactersAsLatin1Bytes) {
    EXPECT_EQ(webhost::TypedByte('a'), 'a');
    EXPECT_EQ(webhost::TypedByte(' '), ' ');
    EXPECT_EQ(webhost::TypedByte(0xE9), 0xE9);  // é
    EXPECT_EQ(webhost::TypedByte(0xFF), 0xFF);  // ÿ
    EXPECT_EQ(webhost::TypedByte(0x20AC), -1);  // € has no Latin-1 code
    EXPECT_EQ(webhost::TypedByte(0x1F600), -1);
    EXPECT_EQ(webhost::TypedByte(0), -1);
    // The keys give these three already.
    EXPECT_EQ(webhost::TypedByte(8), -1);
    EXPECT_EQ(webhost::TypedByte(13), -1);
    EXPECT_EQ(webhost::TypedByte(27), -1);
}

}  // namespace
