// The options record and its 4-byte file.

#if !defined(_WIN32)
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif

#include <filesystem>
#include <string>

#include "store/options.h"
#include "tests/store/store_fixture.h"

namespace {

// Reads the options file back as raw bytes, so what SaveOptions wrote is judged without going
// through LoadOptions.
class OptionsTest : public StoreTest {
protected:
    // A file that cannot be read gives a nine-character text, which equals none of the 4-byte
    // strings expected here, so a missing file shows up in the failure message and is not mistaken
    // for an empty one.
    static std::string Bytes() {
        std::string bytes;
        if (!ReadFileBytes(OPTIONS_FILE_NAME, &bytes)) return "(missing)";
        return bytes;
    }
};

TEST_F(OptionsTest, DefaultsAndFirstSave) {
    EXPECT_EQ(options.crosshairStyle, 1);
    EXPECT_EQ(options.soundOn, 1);
    EXPECT_EQ(options.soundAvailable, 0);
    LoadOptions(options, OPTIONS_FILE_NAME);  // no file: the default stays
    EXPECT_EQ(options.crosshairStyle, 1);
    SaveOptions(options, OPTIONS_FILE_NAME);
    // The length is given because a string built from the literal alone would end at the first
    // zero byte and hold one byte, not four. The style is stored low byte first.
    EXPECT_EQ(Bytes(), std::string("\x01\x00\x00\x00", 4));
    EXPECT_FALSE(AnyFileStartingWith("ZORVA Optionen.tmp"));
}

TEST_F(OptionsTest, SaveRewritesTheFileEveryTime) {
    // The old file is two bytes too long: a save that only wrote over its start would leave AA BB
    // at the end and fail the comparison.
    ASSERT_TRUE(WriteFileBytes(OPTIONS_FILE_NAME, std::string("\x01\x00\x00\x00\xAA\xBB", 6)));
    options.crosshairStyle = 8;
    SaveOptions(options, OPTIONS_FILE_NAME);
    EXPECT_EQ(Bytes(), std::string("\x08\x00\x00\x00", 4));
    options.crosshairStyle = 0;
    SaveOptions(options, OPTIONS_FILE_NAME);
    EXPECT_EQ(Bytes(), std::string("\x00\x00\x00\x00", 4));
}

// One stored file and the style it must load as. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or '_'.
struct StoredStyle {
    const char* name;
    std::string bytes;
    int32_t style;
};

class OptionsLoadTest : public OptionsTest, public ::testing::WithParamInterface<StoredStyle> {};

// The sound fields are checked as well, since loading a style must leave them at their defaults.
TEST_P(OptionsLoadTest, ReadsTheStoredStyle) {
    const StoredStyle c = GetParam();
    ASSERT_TRUE(WriteFileBytes(OPTIONS_FILE_NAME, c.bytes));
    LoadOptions(options, OPTIONS_FILE_NAME);
    EXPECT_EQ(options.crosshairStyle, c.style);
    EXPECT_EQ(options.soundOn, 1);
    EXPECT_EQ(options.soundAvailable, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OptionsLoadTest,
    ::testing::Values(StoredStyle{"Style5", std::string("\x05\x00\x00\x00", 4), 5},
                      StoredStyle{"Style0", std::string("\x00\x00\x00\x00", 4), 0},
                      StoredStyle{"Style8", std::string("\x08\x00\x00\x00", 4), 8},
                      StoredStyle{"OneByteOverTheDefault", std::string("\x03", 1),
                                  3},  // low byte over the default 1
                      StoredStyle{"FiveBytes", std::string("\x07\x00\x00\x00\x04", 5), 7},
                      StoredStyle{"EmptyFile", std::string(""), 1},
                      // Outside the nine styles: read as the default.
                      StoredStyle{"Style77IsNoStyle", std::string("\x4D\x00\x00\x00", 4), 1},  // 77
                      StoredStyle{"Style9IsNoStyle", std::string("\x09\x00\x00\x00", 4), 1},
                      StoredStyle{"MinusOneIsNoStyle", std::string("\xFF\xFF\xFF\xFF", 4),
                                  1},  // -1
                      StoredStyle{"HighByteSetIsNoStyle", std::string("\x03\x00\x00\x01", 4), 1}),
    [](const ::testing::TestParamInfo<StoredStyle>& c) { return std::string(c.param.name); });

// A full disk is made with a POSIX file size limit, which Windows lacks.
#if !defined(_WIN32)
TEST_F(OptionsTest, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(WriteFileBytes(OPTIONS_FILE_NAME, std::string("\x06\x00\x00\x00", 4)));
    options.crosshairStyle = 2;

    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that SaveOptions can meet.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again.
    struct rlimit small = saved;
    small.rlim_cur = 2;  // room for half the file
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveOptions(options, OPTIONS_FILE_NAME);
    // The limit holds for the whole process, so it is put back before the checks and whatever else
    // the test program writes.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

    EXPECT_EQ(Bytes(), std::string("\x06\x00\x00\x00", 4));
    EXPECT_FALSE(AnyFileStartingWith("ZORVA Optionen.tmp"));
    EXPECT_EQ(options.crosshairStyle, 2);
}
#endif

}  // namespace
