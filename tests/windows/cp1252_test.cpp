// The Windows host's text: typed UTF-16 to the game's Windows-1252 bytes,
// and the game's bytes to UTF-16 for titles and message boxes.

#include <gtest/gtest.h>

#include <string>

#include "hosts/windows/cp1252.h"

namespace {

using winhost::kUnmappedByte;

TEST(Cp1252, CodePointsToBytes) {
    struct Case {
        uint32_t codePoint;
        uint8_t byte;
    } cases[] = {
        {'A', 'A'},
        {' ', ' '},
        {0x7E, 0x7E},
        {0x00E4, 0xE4},  // a umlaut
        {0x00DF, 0xDF},
        {0x00A0, 0xA0},
        {0x00FF, 0xFF},
        {0x20AC, 0x80},  // euro sign
        {0x201E, 0x84},
        {0x0178, 0x9F},
        {0x0081, 0x81},
        {0x009D, 0x9D},           // undefined keep
        {0x0080, kUnmappedByte},  // a C1 control 1252 puts elsewhere
        {0x0100, kUnmappedByte},
        {0x0416, kUnmappedByte},  // Cyrillic
        {0x4E2D, kUnmappedByte},
        {0x1F600, kUnmappedByte},
    };
    for (const Case& c : cases)
        EXPECT_EQ(winhost::Cp1252FromCodePoint(c.codePoint), c.byte) << std::hex << c.codePoint;
}

TEST(Cp1252, EveryByteGoesToUtf16AndBack) {
    for (int b = 1; b < 256; ++b) {
        const char16_t unit = winhost::Utf16FromCp1252(static_cast<uint8_t>(b));
        EXPECT_EQ(winhost::Cp1252FromCodePoint(unit), b) << b;
    }
    EXPECT_EQ(winhost::Utf16FromCp1252(0x80), u'\u20AC');
    EXPECT_EQ(winhost::Utf16FromCp1252(0xFC), u'\u00FC');
}

TEST(Cp1252, StringsAreCutToTheBufferAndEnded) {
    char16_t out[6];
    EXPECT_EQ(winhost::Cp1252ToUtf16("Gr\xFC\xDF"
                                     "e",
                                     out, 6),
              5u);
    EXPECT_EQ(std::u16string(out), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(winhost::Cp1252ToUtf16("abcdefgh", out, 6), 5u);
    EXPECT_EQ(std::u16string(out), u"abcde");
    EXPECT_EQ(winhost::Cp1252ToUtf16(nullptr, out, 6), 0u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(winhost::Cp1252ToUtf16("x", out, 0), 0u);
}

TEST(TypedUnits, SurrogatePairIsOneUnmappedCharacter) {
    winhost::TypedUnits typed;
    uint8_t byte = 0;
    EXPECT_TRUE(typed.Take(u'a', &byte));
    EXPECT_EQ(byte, 'a');
    EXPECT_FALSE(typed.Take(0xD83D, &byte));  // high half of U+1F600
    EXPECT_TRUE(typed.Take(0xDE00, &byte));
    EXPECT_EQ(byte, kUnmappedByte);
    EXPECT_FALSE(typed.Take(0xDE00, &byte));  // a low half alone is nothing
    EXPECT_FALSE(typed.Take(0xD83D, &byte));
    EXPECT_TRUE(typed.Take(u'\u00E9', &byte));  // a broken pair: the next character counts
    EXPECT_EQ(byte, 0xE9);
}

}  // namespace
