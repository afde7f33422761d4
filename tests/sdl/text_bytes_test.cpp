/*
 * Checks that sdlhost::Utf8ToGameBytes writes one byte for each character: ASCII and Latin-1 keep
 * their code, and what has no Latin-1 code or is malformed becomes 0xBF. The table's rows go
 * through Decode, which returns just the bytes reported as written. A last test calls the function
 * directly to check the capacity limit.
 */
#include "hosts/sdl/text_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Decode(const char* utf8, size_t capacity = 32) {
    // The 0xEE filler shows up in the comparison if the returned count exceeds the bytes really
    // written.
    std::vector<uint8_t> out(capacity, 0xEE);
    out.resize(sdlhost::Utf8ToGameBytes(utf8, out.data(), capacity));
    return out;
}

struct TextCase {
    const char* name;
    const char* utf8;
    std::vector<uint8_t> bytes;
};

// For example C3 BC carries the bits 3 and 0x3C, which join to 0xFC. An overlong three-byte form
// gives a single 0xBF, but C0 can never lead, so C0 80 FF gives three.
const TextCase kCases[] = {
    {"ascii", "Ab1 !", {'A', 'b', '1', ' ', '!'}},
    {"umlauts_latin1", "M\xC3\xBC\xC3\x9F\xC3\x84", {'M', 0xFC, 0xDF, 0xC4}},
    {"lowest_latin1", "\xC2\xA0", {0xA0}},
    {"euro_has_no_latin1", "\xE2\x82\xAC", {0xBF}},
    {"cyrillic", "\xD1\x84x", {0xBF, 'x'}},
    {"four_byte_emoji", "\xF0\x9F\x98\x80z", {0xBF, 'z'}},
    {"cut_off_at_end", "a\xC3", {'a', 0xBF}},
    {"cut_off_by_ascii", "\xE2\x82(", {0xBF, '('}},
    {"stray_continuation", "\x80q", {0xBF, 'q'}},
    {"invalid_lead_bytes", "\xC0\x80\xFF", {0xBF, 0xBF, 0xBF}},
    {"overlong_three_byte_nul", "\xE0\x80\x80", {0xBF}},
    {"overlong_three_byte_letter", "\xE0\x81\x81", {0xBF}},
    {"empty", "", {}},
};

class Utf8ToGameBytesTest : public testing::TestWithParam<TextCase> {};

TEST_P(Utf8ToGameBytesTest, OneByteForEachCharacter) {
    EXPECT_EQ(Decode(GetParam().utf8), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToGameBytesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TextCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(Utf8ToGameBytes, StopsAtCapacity) {
    // The fourth byte lies beyond the capacity of 3 and must keep its 0x55.
    uint8_t out[4] = {0, 0, 0, 0x55};
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xA4 escape.
    EXPECT_EQ(sdlhost::Utf8ToGameBytes("\xC3\xA4"
                                       "bcdef",
                                       out, 3),
              3u);
    EXPECT_EQ(out[0], 0xE4);
    EXPECT_EQ(out[1], 'b');
    EXPECT_EQ(out[2], 'c');
    EXPECT_EQ(out[3], 0x55);
}

}  // namespace
