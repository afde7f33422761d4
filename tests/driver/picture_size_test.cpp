// Pictures of the wrong size, found as files in place of the compiled-in
// ones: a title picture that is not 640 x 480 and a sprite sheet too small
// for the cells the game draws stop the start-up like unreadable ones; a
// help picture of the wrong size leaves the previous background.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/bmp_builder.h"
#include "tests/support/driver_run.h"
#include "tests/support/picture.h"
#include "tests/support/temp_dir.h"

namespace {

// The asset's picture cut or widened to width x height (new pixels index
// 0), with its own colour table, as a .bmp file.
Bytes Resized(const std::string& asset, int width, int height) {
    Picture source;
    EXPECT_TRUE(ReadBmp8(std::string(ZORVA_SOURCE_DIR) + "/assets/" + asset, &source)) << asset;
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    for (const Rgb& c : source.palette) layout.table.push_back({c.r, c.g, c.b});
    layout.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height && y < source.height; ++y)
        for (int x = 0; x < width && x < source.width; ++x)
            layout.pixels[static_cast<size_t>(y) * width + x] = source.At(x, y);
    return BuildBmpFile(layout);
}

std::string Slurp(const std::string& path) {
    std::string bytes;
    return ReadFileBytes(path, &bytes) ? bytes : std::string();
}

struct SizeCase {
    const char* picture;
    int width;
    int height;
    int checkpoint;  // 0: start-up passes
};

class PictureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeTest, StartUpRefusesAPictureTheFramesCannotUse) {
    const SizeCase c = GetParam();
    TempDir dir;
    WriteFile(c.picture, Resized(std::string(c.picture) + ".bmp", c.width, c.height));
    const DriverRun run = RunDriver("frames 3\nstate\n", {"--without", c.picture});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const auto boxes = run.With("messagebox");
    if (c.checkpoint == 0) {
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        ASSERT_EQ(run.States().size(), 1u);
        EXPECT_EQ(run.States()[0]["presents"], 3);
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]["messagebox"]["text"],
                  "DirectDraw Init Failed on Position " + std::to_string(c.checkpoint));
        EXPECT_TRUE(run.States().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureSizeTest,
    ::testing::Values(SizeCase{"BMP1", 640, 480, 0}, SizeCase{"BMP1", 320, 240, 6},
                      SizeCase{"BMP1", 641, 480, 6}, SizeCase{"BMP1", 640, 479, 6},
                      SizeCase{"BMP1", 1280, 960, 6}, SizeCase{"BMP3", 628, 109, 0},
                      SizeCase{"BMP3", 628, 108, 0}, SizeCase{"BMP3", 700, 200, 0},
                      SizeCase{"BMP3", 627, 109, 7}, SizeCase{"BMP3", 628, 107, 7},
                      SizeCase{"BMP3", 16, 16, 7}),
    [](const ::testing::TestParamInfo<SizeCase>& param) {
        return std::string(param.param.picture) + "_" + std::to_string(param.param.width) + "x" +
               std::to_string(param.param.height);
    });

// The help screen's frame, shot after the intro and a click on the help
// item, with "BMP2" taken from the file given (none: no file at all).
std::string HelpFrame(const Bytes* help) {
    TempDir dir;
    if (help) WriteFile("BMP2", *help);
    const DriverRun run = RunDriver(
        ScriptToMenu() + "click 320 432\nframes 10\nstate\nshot help.bmp\n", {"--without", "BMP2"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(run.States().empty());
    if (!run.States().empty()) {
        EXPECT_EQ(run.States().back()["state"], 6);
    }
    return Slurp("help.bmp");
}

TEST(HelpPictureSize, AWrongSizedHelpPictureLeavesThePreviousBackground) {
    const std::string unreadable = HelpFrame(nullptr);
    ASSERT_FALSE(unreadable.empty());
    const Bytes small = Resized("BMP2.bmp", 320, 240);
    const Bytes large = Resized("BMP2.bmp", 640, 481);
    EXPECT_EQ(HelpFrame(&small), unreadable);
    EXPECT_EQ(HelpFrame(&large), unreadable);
    // The right size is shown.
    const Bytes right = Resized("BMP2.bmp", 640, 480);
    EXPECT_NE(HelpFrame(&right), unreadable);
}

}  // namespace
