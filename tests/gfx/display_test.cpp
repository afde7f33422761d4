// The display: its checkpoints and failure message, the release, the
// pictures it starts with, the drawing retry rule and recovery from loss.

#include <string>

#include "gfx/draw_retry.h"
#include "platform/win32/resources.h"
#include "tests/support/display_fixture.h"

namespace {

// Counts overlapping hits too, since the search resumes one character on: "aa" is found twice in
// "aaa".
int Count(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

void ExpectAllReleased() {
    EXPECT_EQ(DisplayDevice, nullptr);
    EXPECT_EQ(PrimarySurface, nullptr);
    EXPECT_EQ(BackgroundSurface, nullptr);
    EXPECT_EQ(GamePalette, nullptr);
}

TEST(DisplayCheckpoints, EachFailingStepIsReportedByItsNumberInOneMessage) {
    const struct {
        platform::Fault fault;
        int checkpoint;
    } cases[] = {{platform::Fault::DirectDrawCreate, 1},
                 {platform::Fault::SetCooperativeLevel, 2},
                 {platform::Fault::SetDisplayMode, 3},
                 {platform::Fault::CreatePrimarySurface, 4},
                 {platform::Fault::GetAttachedSurface, 5}};
    for (const auto& c : cases) {
        platform::ClearFaults();
        platform::InjectFault(c.fault);
        // InitDisplay gives 0 for success and otherwise the number of the step that failed, so a
        // stale fault from the previous case would give the wrong number; ClearFaults above
        // prevents that.
        const int32_t failed = InitDisplay(nullptr);
        EXPECT_EQ(failed, c.checkpoint) << platform::FaultName(c.fault);
        // Nothing after the failing step ran.
        EXPECT_EQ(BackgroundSurface, nullptr) << platform::FaultName(c.fault);
        EXPECT_EQ(SpriteSheetSurface, nullptr) << platform::FaultName(c.fault);
        // In case 5 the primary surface has been created before the step that fails, so it cannot
        // be required to be null.
        if (c.checkpoint <= 3) {
            EXPECT_EQ(PrimarySurface, nullptr) << platform::FaultName(c.fault);
        }
        testing::internal::CaptureStdout();
        EXPECT_EQ(ReportDisplayFailure(nullptr, failed), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Count(out, "messagebox"), 1) << out;
        EXPECT_EQ(Count(out, "\"text\":\"DirectDraw Init Failed on Position " +
                                 std::to_string(c.checkpoint) + "\""),
                  1)
            << out;
        EXPECT_EQ(Count(out, "\"caption\":\"-- ZORVA --\""), 1) << out;
        // The report also releases what was set up: in case 5 that is a device and a primary
        // surface.
        ExpectAllReleased();
    }
    platform::ClearFaults();
}

TEST(DisplayRelease, ASecondReleaseFindsNothing) {
    platform::ClearFaults();
    ASSERT_EQ(InitDisplay(nullptr), 0);
    ReleaseDisplay();
    ExpectAllReleased();
    EXPECT_EQ(BackBuffer, nullptr);
    EXPECT_EQ(SpriteSheetSurface, nullptr);
    ReleaseDisplay();
    ExpectAllReleased();
    // And the display can be set up again afterwards.
    ASSERT_EQ(InitDisplay(nullptr), 0);
    ReleaseDisplay();
}

TEST_F(DisplayTest, StartsWithTheTitlePictureTheSheetAndTheTitlesPalette) {
    ASSERT_EQ(BackgroundSurface->Width(), 640);
    ASSERT_EQ(BackgroundSurface->Height(), 480);
    ASSERT_EQ(SpriteSheetSurface->Width(), 628);
    ASSERT_EQ(SpriteSheetSurface->Height(), 109);
    ASSERT_NE(GamePalette, nullptr);
    // Compares addresses: the display uses the entries of GamePalette itself, not equal values in
    // another table.
    EXPECT_EQ(DisplayDevice->DisplayPalette(), GamePalette->Entries());

    // Every title pixel shows its own colour from the title's table.
    platform::ResourceBytes bmp1{};
    ASSERT_TRUE(platform::FindEmbeddedResource("BMP1", platform::ResourceType::Bitmap, &bmp1));
    // The 40-byte header is followed by 256 colours of 4 bytes, 1024 in all, and then by the rows.
    const uint8_t* table = bmp1.data + 40;
    const uint8_t* rows = table + 1024;
    const PALETTEENTRY* shown = GamePalette->Entries();
    int mismatches = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Rows are stored bottom up, so y 0 is stored row 479; 640 is a multiple of 4, so rows
            // have no padding. Colours are compared, not indices, because a surface may hold
            // another index for the same colour.
            const uint8_t raw = rows[(479 - y) * 640 + x];
            const PALETTEENTRY& e = shown[At(BackgroundSurface, x, y)];
            if (e.peRed != table[raw * 4 + 2] || e.peGreen != table[raw * 4 + 1] ||
                e.peBlue != table[raw * 4])
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}

// The sheet's raw picture, to find its background and banner pixels.
struct SheetPicture {
    const uint8_t* table;
    const uint8_t* rows;
    // 628 = 4 * 157, so these rows need no padding either; y 0 is stored row 108.
    uint8_t Raw(int x, int y) const { return rows[(108 - y) * 628 + x]; }
    bool Is(int x, int y, int r, int g, int b) const {
        const uint8_t* q = table + Raw(x, y) * 4;
        return q[2] == r && q[1] == g && q[0] == b;
    }
};

SheetPicture Sheet() {
    platform::ResourceBytes bmp3{};
    EXPECT_TRUE(platform::FindEmbeddedResource("BMP3", platform::ResourceType::Bitmap, &bmp3));
    return SheetPicture{bmp3.data + 40, bmp3.data + 40 + 1024};
}

TEST_F(DisplayTest, NearestColourMakesTheSheetBackgroundAndTheBannerWhiteTransparent) {
    const SheetPicture sheet = Sheet();
    // Read before MatchColor runs, so that the checks after both calls show the corner pixel
    // unchanged.
    const uint8_t corner = At(SpriteSheetSurface, 0, 0);
    const uint32_t black = MatchColor(SpriteSheetSurface, RGB(0, 0, 0));
    EXPECT_EQ(At(SpriteSheetSurface, 0, 0), corner);
    EXPECT_EQ(Key(SpriteSheetSurface), black);
    int background = 0;
    int wrong = 0;
    for (int y = 0; y < 109; ++y)
        for (int x = 0; x < 628; ++x)
            if (sheet.Is(x, y, 1, 1, 1)) {
                ++background;
                // The sheet's background is 1,1,1 and not pure black; it is keyed out only if it
                // landed on the index that black matches.
                if (At(SpriteSheetSurface, x, y) != black) ++wrong;
            }
    // Without enough pixels found, wrong would be 0 for lack of anything to check.
    EXPECT_GT(background, 1000);
    EXPECT_EQ(wrong, 0);

    const uint32_t white = MatchColor(SpriteSheetSurface, RGB(255, 255, 255));
    EXPECT_EQ(At(SpriteSheetSurface, 0, 0), corner);
    int bannerWhite = 0;
    wrong = 0;
    for (int y = 86; y <= 106; ++y)
        for (int x = 80; x <= 568; ++x)
            if (sheet.Is(x, y, 255, 255, 255)) {
                ++bannerWhite;
                if (At(SpriteSheetSurface, x, y) != white) ++wrong;
            }
    EXPECT_GT(bannerWhite, 1000);
    EXPECT_EQ(wrong, 0);
    EXPECT_NE(white, black);
}

TEST_F(DisplayTest, RetryRuleRepeatsWhileDrawingAndDropsOtherFailures) {
    int calls = 0;
    // Calls 1 to 3 report a drawing in progress and the fourth succeeds.
    EXPECT_TRUE(DrawWithRetry([&] { return ++calls < 4 ? DDERR_WASSTILLDRAWING : DD_OK; }));
    EXPECT_EQ(calls, 4);

    calls = 0;
    bool performed = true;
    // The comma counts the call and then yields the error. performed starts true so that a false
    // must have been written by the rule.
    EXPECT_EQ(RunDrawOperation([&] { return ++calls, E_FAIL; }, &performed), E_FAIL);
    EXPECT_FALSE(performed);
    EXPECT_EQ(calls, 1);

    // A loss restores once, drops the operation and reads DD_OK.
    calls = 0;
    EXPECT_EQ(RunDrawOperation([&] { return ++calls, DDERR_SURFACELOST; }, &performed), DD_OK);
    EXPECT_FALSE(performed);
    EXPECT_EQ(calls, 1);
}

TEST_F(DisplayTest, ALossRestoresTheTitlePictureAndDropsTheLostCopy) {
    const std::vector<uint8_t> title = Snapshot(BackgroundSurface);
    const std::vector<uint8_t> sheet = Snapshot(SpriteSheetSurface);
    DrawSprite(300, 200, SPR_BULLET_HOLE);
    // Proves that the hole was drawn into the background; without that the later match with title
    // would mean nothing.
    ASSERT_NE(Snapshot(BackgroundSurface), title);

    LoseAllSurfaces();
    static const RECT kFullScreen = {0, 0, 640, 480};
    auto copyBackground = [] {
        return BackBuffer->BltFast(0, 0, BackgroundSurface, &kFullScreen, DDBLTFAST_NOCOLORKEY);
    };
    // The loss makes the rule restore the surfaces and reload the pictures, but the copy itself is
    // not repeated; the caller has to issue it again, as below.
    EXPECT_FALSE(DrawWithRetry(copyBackground));
    // The bullet hole is gone: the title picture was reloaded.
    EXPECT_EQ(Snapshot(BackgroundSurface), title);
    EXPECT_EQ(Snapshot(SpriteSheetSurface), sheet);
    EXPECT_EQ(PrimarySurface->IsLost(), DD_OK);
    EXPECT_EQ(BackBuffer->IsLost(), DD_OK);

    EXPECT_TRUE(DrawWithRetry(copyBackground));
    EXPECT_EQ(Snapshot(BackBuffer), title);
    // A known fill, so any change in the back buffer comes from the sprite and thus from the
    // reloaded sheet.
    Fill(BackBuffer, 7);
    DrawSprite(10, 10, SPR_SOUND_OFF);
    EXPECT_NE(Snapshot(BackBuffer), std::vector<uint8_t>(640 * 480, 7));
    EXPECT_TRUE(DrawWithRetry([] { return PrimarySurface->Flip(nullptr, 0); }));
}

TEST_F(DisplayTest, ARestoreThatCannotHappenIsPassedOn) {
    ReleaseDisplay();
    bool performed = true;
    // After the release there is no surface left to restore, so the loss comes back as an error
    // instead of DD_OK.
    EXPECT_NE(RunDrawOperation([] { return DDERR_SURFACELOST; }, &performed), DD_OK);
    EXPECT_FALSE(performed);
}

}  // namespace
