// Resources hidden with --without are looked for as files of the same name
// in the current directory.

#include <gtest/gtest.h>

#include "tests/support/driver_run.h"
#include "tests/support/picture.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Asset(const std::string& file) {
    std::string bytes;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; after a
    // failed read the caller still runs on.
    EXPECT_TRUE(ReadFileBytes(std::string(ZORVA_SOURCE_DIR) + "/assets/" + file, &bytes)) << file;
    return bytes;
}

TEST(Resources, HiddenPictureIsReadFromItsFile) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("BMP3"), Asset("BMP3.bmp")));
    const DriverRun run = RunDriver("frames 2\nstate\n", {"--without", "BMP3"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.With("messagebox").empty());
    ASSERT_EQ(run.States().size(), 1u);
    EXPECT_EQ(run.States()[0]["presents"], 2);
}

TEST(Resources, TheFileIsWhatTheGameShows) {
    TempDir dir;
    // The title picture with its top-left quarter painted in palette index 200.
    std::string title = Asset("BMP1.bmp");
    // Pixels follow the 14-byte file header, the 40-byte info header and 256 palette entries of 4
    // bytes: byte 1078.
    const size_t rows = 14 + 40 + 1024;
    // Rows are stored bottom-up, so screen row 0 starts at 1078 + 479 * 640 = 307638; 640 divides
    // by four, so rows carry no padding.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) title[rows + static_cast<size_t>(479 - y) * 640 + x] = '\xC8';
    ASSERT_TRUE(WriteFileBytes(dir.File("BMP1"), title));
    const DriverRun run = RunDriver("frames 1\nshot frame.bmp\n", {"--without", "BMP1"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    Picture frame;
    ASSERT_TRUE(ReadBmp8(dir.File("frame.bmp"), &frame));
    // Two points inside the painted 320 x 240 corner, then one just past it.
    EXPECT_EQ(frame.At(10, 10), 200);
    EXPECT_EQ(frame.At(300, 230), 200);
    EXPECT_NE(frame.At(330, 250), 200);
}

TEST(Resources, HiddenPictureWithoutAFileStopsTheStartUp) {
    TempDir dir;
    const DriverRun run = RunDriver("frames 2\nstate\n", {"--without", "BMP1"});
    // The exit code stays 0, so only the message box and the absent state line reveal the failed
    // start.
    EXPECT_EQ(run.exitCode, 0);
    const auto boxes = run.With("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["messagebox"]["text"], "DirectDraw Init Failed on Position 6");
    EXPECT_TRUE(run.States().empty());
}

}  // namespace
