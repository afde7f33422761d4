// Start-up with no sprite sheet: neither a compiled-in "BMP3" nor a file.
// A program of its own, since a hidden resource stays hidden.

#include <gtest/gtest.h>

#include <string>

#include "gfx/display.h"
#include "platform/win32/resources.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(WithoutSpriteSheet, PositionSevenIsReportedWithEverythingReleased) {
    TempDir dir;  // no file of that name either
    platform::HideResource("BMP3");
    const int32_t failed = InitDisplay(nullptr);
    ASSERT_EQ(failed, 7);
    // Made before the failure, kept for the release.
    EXPECT_NE(DisplayDevice, nullptr);
    EXPECT_NE(PrimarySurface, nullptr);
    EXPECT_NE(BackgroundSurface, nullptr);
    EXPECT_NE(GamePalette, nullptr);
    EXPECT_EQ(SpriteSheetSurface, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ReportDisplayFailure(nullptr, failed), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("DirectDraw Init Failed on Position 7"), std::string::npos) << out;
    EXPECT_EQ(DisplayDevice, nullptr);
    EXPECT_EQ(PrimarySurface, nullptr);
    EXPECT_EQ(BackgroundSurface, nullptr);
    EXPECT_EQ(GamePalette, nullptr);
}

}  // namespace
