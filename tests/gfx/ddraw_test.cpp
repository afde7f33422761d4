// Our software DirectDraw: rectangle copies, colour keys, flips, lost
// surfaces and the operations a test run can make fail.

#include <gtest/gtest.h>

#include <cstring>

#include "gfx/ddraw/ddraw.h"
#include "platform/display_loss.h"
#include "platform/fault_injection.h"
#include "hosts/headless/headless.h"

namespace {

// Drives the software DirectDraw the way a game would and checks the outcome in raw bytes. Every
// test of the fixture starts with a fresh device. A test then either makes plain surfaces filled
// with one value, so that a stray write shows up, or brings up the whole screen with its primary
// and back surface. Copies and locks are judged by reading surface memory, and flips by the frame
// the headless host received. The fault test stands outside the fixture because it needs device
// creation itself to fail.
class DirectDrawTest : public ::testing::Test {
protected:
    // Faults go first, since one still pending for DirectDrawCreate would make the creation below
    // fail.
    void SetUp() override {
        platform::ClearFaults();
        ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
    }
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the device can still be
    // null here.
    void TearDown() override {
        if (device) device->Release();
    }

    // Returns null after a failed creation, which is recorded as a non-fatal failure because
    // ASSERT cannot be used in a function that returns a value. The fill goes row by row, as the
    // pitch may be larger than the width.
    LPDIRECTDRAWSURFACE Offscreen(int width, int height, uint8_t fill) {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.dwWidth = static_cast<uint32_t>(width);
        desc.dwHeight = static_cast<uint32_t>(height);
        LPDIRECTDRAWSURFACE s = nullptr;
        EXPECT_EQ(device->CreateSurface(&desc, &s, nullptr), DD_OK);
        if (s)
            for (int y = 0; y < height; ++y) std::memset(s->Pixels() + y * s->Pitch(), fill, width);
        return s;
    }

    // The order matters: the mode is refused before the cooperative level is set, and the primary
    // surface gives no width or height of its own. The back buffer is not created separately but
    // fetched from the primary's chain.
    void SetUpScreen() {
        ASSERT_EQ(device->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        ASSERT_EQ(device->SetDisplayMode(640, 480, 8), DD_OK);
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        ASSERT_EQ(device->CreateSurface(&desc, &primary, nullptr), DD_OK);
        DDSCAPS caps = {DDSCAPS_BACKBUFFER};
        ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    }

    // Steps by the pitch, not the width, and checks no bounds, so x and y must lie inside the
    // surface.
    static uint8_t At(LPDIRECTDRAWSURFACE s, int x, int y) {
        return s->Pixels()[y * s->Pitch() + x];
    }

    LPDIRECTDRAW device = nullptr;
    LPDIRECTDRAWSURFACE primary = nullptr;
    LPDIRECTDRAWSURFACE back = nullptr;
};

// One copy that must be refused. The right and bottom of the source are exclusive, and the text
// only names the case in a failure message.
struct RefusedCase {
    const char* what;
    int32_t x, y;
    RECT source;
};

// Each case breaks one limit. Eight columns placed at x 13 would end at 21 of 20, and eight rows
// at y 3 would end at 11 of 10. In the last case x + 1 no longer fits an int32, so a plain 32-bit
// sum would wrap and seem to fit.
TEST_F(DirectDrawTest, BltFastRefusesAnyRectangleThatDoesNotFitWhole) {
    // A 20 x 10 destination and a 8 x 8 source.
    const RefusedCase cases[] = {
        {"past the right edge", 13, 0, {0, 0, 8, 8}},
        {"past the bottom edge", 0, 3, {0, 0, 8, 8}},
        {"left of the destination", -1, 0, {0, 0, 8, 8}},
        {"above the destination", 0, -1, {0, 0, 8, 8}},
        {"source beyond its right edge", 0, 0, {1, 0, 9, 8}},
        {"source beyond its bottom", 0, 0, {0, 1, 8, 9}},
        {"source starting left of it", 0, 0, {-1, 0, 7, 8}},
        {"inverted horizontally", 0, 0, {5, 0, 4, 8}},
        {"inverted vertically", 0, 0, {0, 5, 8, 4}},
        {"position near the int32 limit", 2147483647, 0, {0, 0, 1, 1}},
    };
    LPDIRECTDRAWSURFACE dst = Offscreen(20, 10, 0x11);
    LPDIRECTDRAWSURFACE src = Offscreen(8, 8, 0x22);
    for (const RefusedCase& c : cases) {
        // The whole destination is read again after each refusal, because a copy that was clipped
        // instead of refused would leave some 0x22 behind.
        EXPECT_NE(dst->BltFast(c.x, c.y, src, &c.source, DDBLTFAST_NOCOLORKEY), DD_OK) << c.what;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) ASSERT_EQ(At(dst, x, y), 0x11) << c.what;
    }
    // Exactly touching the far corner is a fit.
    const RECT whole = {0, 0, 8, 8};
    // 12 + 8 is 20 and 2 + 8 is 10, so the last source pixel lands on (19, 9) while column 11
    // keeps the fill.
    EXPECT_EQ(dst->BltFast(12, 2, src, &whole, DDBLTFAST_NOCOLORKEY), DD_OK);
    EXPECT_EQ(At(dst, 19, 9), 0x22);
    EXPECT_EQ(At(dst, 11, 9), 0x11);
}

// The key belongs to the source surface, but it takes effect only when the call asks for it. The
// same copy is therefore made twice, with and without the flag.
TEST_F(DirectDrawTest, BltFastCopiesTheRectangleAndSkipsTheSourceKeyOnlyWithFlagOne) {
    LPDIRECTDRAWSURFACE dst = Offscreen(6, 4, 9);
    LPDIRECTDRAWSURFACE src = Offscreen(5, 3, 0);
    // Source row y holds 10*y + x; value 12 is the key.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) src->Pixels()[y * src->Pitch() + x] = uint8_t(10 * y + x);
    // Low and high are both inclusive, so equal ends hide exactly one value.
    DDCOLORKEY key = {12, 12};
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);

    const RECT r = {1, 1, 4, 3};  // values 11 12 13 / 21 22 23
    ASSERT_EQ(dst->BltFast(2, 1, src, &r, DDBLTFAST_SRCCOLORKEY), DD_OK);
    // The 3 x 2 rectangle lands on columns 2 to 4 of rows 1 and 2. Source pixel (2, 1) holds 12
    // and would go to (3, 1), which therefore still shows the 9 of the fill.
    const uint8_t keyed[4][6] = {
        {9, 9, 9, 9, 9, 9}, {9, 9, 11, 9, 13, 9}, {9, 9, 21, 22, 23, 9}, {9, 9, 9, 9, 9, 9}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(At(dst, x, y), keyed[y][x]) << x << "," << y;

    // Without the flag the 12 fills the hole that the keyed copy left, although the key is still
    // set on the source.
    ASSERT_EQ(dst->BltFast(2, 1, src, &r, DDBLTFAST_NOCOLORKEY), DD_OK);
    EXPECT_EQ(At(dst, 3, 1), 12);
}

TEST_F(DirectDrawTest, FlipShowsTheBackBufferThroughThePrimarySurfacesPalette) {
    SetUpScreen();
    const uint64_t before = headless::PresentCount();
    // Column and row differ, so a mix-up of the two would put the value in another place.
    back->Pixels()[5 * back->Pitch() + 7] = 200;
    ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
    headless::Frame frame{};
    ASSERT_TRUE(headless::LastFrame(&frame));
    EXPECT_EQ(headless::PresentCount(), before + 1);
    EXPECT_EQ(frame.pixels[5 * 640 + 7], 200);
    // No palette set: the default colour cube.
    EXPECT_EQ(frame.palette[200].r, 218);
    // 200 is 110 010 00 in binary, that is red 6, green 2 and blue 0. Scaled by 255 / 7 and cut to
    // whole numbers this gives 218 and 72.
    EXPECT_EQ(frame.palette[200].g, 72);
    EXPECT_EQ(frame.palette[200].b, 0);
    // The old front buffer is now the one drawn on.
    EXPECT_EQ(back->Pixels()[5 * back->Pitch() + 7], 0);

    // The colour differs from the cube's entry 200, so the second flip shows which of the two
    // tables was used.
    PALETTEENTRY entries[256] = {};
    entries[200] = PALETTEENTRY{1, 2, 3, 0};
    LPDIRECTDRAWPALETTE palette = nullptr;
    ASSERT_EQ(device->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
    primary->SetPalette(palette);
    palette->Release();  // the primary surface keeps it
    // The same pointer stays valid for drawing after the flip; the flip exchanges the memory
    // behind the surfaces, not the surface objects the test holds.
    back->Pixels()[0] = 200;
    ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
    ASSERT_TRUE(headless::LastFrame(&frame));
    EXPECT_EQ(frame.pixels[0], 200);
    EXPECT_EQ(frame.palette[200].r, 1);
    EXPECT_EQ(frame.palette[200].b, 3);
}

// Checks first that a loss reaches copy, flip, lock and device context alike, then that restoring
// has to be done for each surface chain separately.
TEST_F(DirectDrawTest, LostSurfacesReportTheLossFromEveryPixelOperationUntilRestored) {
    SetUpScreen();
    LPDIRECTDRAWSURFACE off = Offscreen(16, 16, 5);
    DDCOLORKEY key = {0, 0};
    off->SetColorKey(DDCKEY_SRCBLT, &key);
    // The back end's report of a lost renderer reaches every surface.
    platform::ReportDisplayLoss();

    const RECT r = {0, 0, 16, 16};
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    HDC dc = nullptr;
    EXPECT_EQ(back->BltFast(0, 0, off, &r, DDBLTFAST_SRCCOLORKEY), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Flip(nullptr, 0), DDERR_SURFACELOST);
    EXPECT_EQ(off->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(off->GetDC(&dc), DDERR_SURFACELOST);
    EXPECT_EQ(back->IsLost(), DDERR_SURFACELOST);

    // The primary brings its back buffer back; the off-screen surface stays lost.
    ASSERT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(back->IsLost(), DD_OK);
    // The destination is usable again here, so the error comes from the source alone: a copy needs
    // both surfaces restored.
    EXPECT_EQ(back->BltFast(0, 0, off, &r, DDBLTFAST_SRCCOLORKEY), DDERR_SURFACELOST);
    ASSERT_EQ(off->Restore(), DD_OK);
    // Restored memory holds no picture.
    EXPECT_EQ(At(off, 3, 3), 0);
    EXPECT_EQ(back->BltFast(0, 0, off, &r, DDBLTFAST_NOCOLORKEY), DD_OK);
    EXPECT_EQ(primary->Flip(nullptr, 0), DD_OK);
    ASSERT_EQ(off->GetDC(&dc), DD_OK);
    EXPECT_EQ(off->ReleaseDC(dc), DD_OK);
}

TEST_F(DirectDrawTest, LockGivesThePixelsAndTheDepth) {
    LPDIRECTDRAWSURFACE off = Offscreen(3, 2, 7);
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(off->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    EXPECT_EQ(desc.dwWidth, 3u);
    EXPECT_EQ(desc.dwHeight, 2u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 8u);
    EXPECT_GE(desc.lPitch, 3);
    // One pitch plus 2 is pixel (2, 1), the last one of the 3 x 2 surface, so this also proves
    // that the reported pitch leads to the second row.
    EXPECT_EQ(static_cast<uint8_t*>(desc.lpSurface)[desc.lPitch + 2], 7);
    // Copies wait for the unlock.
    const RECT r = {0, 0, 1, 1};
    // The rectangle fits, so only the open lock can be the reason for the refusal.
    EXPECT_NE(off->BltFast(0, 0, off, &r, DDBLTFAST_NOCOLORKEY), DD_OK);
    EXPECT_EQ(off->Unlock(nullptr), DD_OK);
    EXPECT_EQ(off->Unlock(nullptr), DDERR_NOTLOCKED);
}

// Runs the start-up calls in their order with one fault set, and notes the first call that fails.
// With the SetDisplayMode fault, for instance, creation and cooperative level must still succeed
// and the third call must fail, so a fault that hits the wrong operation is noticed too.
TEST(DirectDrawFaults, EachNamedOperationFailsWhenInjected) {
    using platform::Fault;
    const Fault operations[] = {Fault::DirectDrawCreate, Fault::SetCooperativeLevel,
                                Fault::SetDisplayMode, Fault::CreatePrimarySurface,
                                Fault::GetAttachedSurface};
    for (Fault failingOp : operations) {
        const char* failing = platform::FaultName(failingOp);
        platform::ClearFaults();
        platform::InjectFault(failingOp);
        const char* failed = nullptr;
        LPDIRECTDRAW device = nullptr;
        LPDIRECTDRAWSURFACE primary = nullptr;
        LPDIRECTDRAWSURFACE back = nullptr;
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        DDSCAPS caps = {DDSCAPS_BACKBUFFER};
        if (DirectDrawCreate(nullptr, &device, nullptr) != DD_OK)
            failed = "DirectDrawCreate";
        else if (device->SetCooperativeLevel(nullptr, 17) != DD_OK)
            failed = "SetCooperativeLevel";
        else if (device->SetDisplayMode(640, 480, 8) != DD_OK)
            failed = "SetDisplayMode";
        else if (device->CreateSurface(&desc, &primary, nullptr) != DD_OK)
            failed = "CreatePrimarySurface";
        else if (primary->GetAttachedSurface(&caps, &back) != DD_OK)
            failed = "GetAttachedSurface";
        // Null means that the chain ran to its end and the injected fault had no effect.
        ASSERT_NE(failed, nullptr) << failing;
        EXPECT_STREQ(failed, failing);
        if (device) device->Release();
    }
    // The last round leaves its fault set, which would otherwise reach the tests that run after
    // this one.
    platform::ClearFaults();
}

TEST_F(DirectDrawTest, OnlyTheGamesModeAndOneBackBufferAreOffered) {
    EXPECT_NE(device->SetDisplayMode(640, 480, 8), DD_OK);  // before the cooperative level
    // 17 is DDSCL_EXCLUSIVE (16) plus DDSCL_FULLSCREEN (1), the same level that SetUpScreen asks
    // for.
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, 17), DD_OK);
    EXPECT_NE(device->SetDisplayMode(800, 600, 8), DD_OK);
    EXPECT_NE(device->SetDisplayMode(640, 480, 16), DD_OK);
    ASSERT_EQ(device->SetDisplayMode(640, 480, 8), DD_OK);
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 2;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    LPDIRECTDRAWSURFACE s = nullptr;
    EXPECT_NE(device->CreateSurface(&desc, &s, nullptr), DD_OK);
    EXPECT_EQ(s, nullptr);
    // The back buffer count is still in the structure, but its flag is gone, so the zero width is
    // what makes this request invalid.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = 0;
    desc.dwHeight = 5;
    EXPECT_NE(device->CreateSurface(&desc, &s, nullptr), DD_OK);
}

}  // namespace
