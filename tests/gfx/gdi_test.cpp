// Our GDI over surfaces: pens, brushes and Rectangle, single pixels and the
// black pen and brush record.

#include <gtest/gtest.h>

#include "gfx/black_pen_brush.h"
#include "gfx/ddraw/ddraw.h"

namespace {

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.dwWidth = 8;
        desc.dwHeight = 6;
        ASSERT_EQ(device->CreateSurface(&desc, &surface, nullptr), DD_OK);
    }
    void TearDown() override { device->Release(); }
    uint8_t At(int x, int y) const { return surface->Pixels()[y * surface->Pitch() + x]; }

    LPDIRECTDRAW device = nullptr;
    LPDIRECTDRAWSURFACE surface = nullptr;
};

// Without a palette on a primary surface, colours convert into the default
// colour cube: red is entry 224, green 28, blue 3, white 255.
TEST_F(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    ASSERT_NE(pen, nullptr);
    ASSERT_NE(brush, nullptr);
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    EXPECT_NE(SelectObject(dc, brush), nullptr);
    EXPECT_NE(SelectObject(dc, pen), nullptr);
    // Selected objects are not deleted.
    EXPECT_EQ(DeleteObject(pen), 0);
    // Right and bottom are exclusive; the part outside the surface is cut.
    ASSERT_NE(Rectangle(dc, 1, 1, 5, 4), 0);
    ASSERT_NE(Rectangle(dc, 6, 4, 20, 20), 0);
    EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
    const char* expected[6] = {"........", ".RRRR...", ".RGGR...",
                               ".RRRR...", "......RR", "......RG"};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const char e = expected[y][x];
            EXPECT_EQ(At(x, y), e == 'R' ? 224 : e == 'G' ? 28 : 0) << x << "," << y;
        }
    EXPECT_EQ(DeleteObject(pen), 1);
    EXPECT_EQ(DeleteObject(brush), 1);
    EXPECT_EQ(DeleteObject(brush), 0);
}

TEST_F(GdiTest, PixelsOutsideTheSurfaceAreNeitherReadNorWritten) {
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    EXPECT_EQ(SetPixel(dc, 7, 5, RGB(0, 0, 250)), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 7, 5), RGB(0, 0, 255));
    EXPECT_EQ(SetPixel(dc, 8, 0, RGB(255, 255, 255)), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, -1, 0, RGB(255, 255, 255)), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 6), CLR_INVALID);
    // One context per surface at a time.
    HDC second = nullptr;
    EXPECT_NE(surface->GetDC(&second), DD_OK);
    EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(At(7, 5), 3);
    EXPECT_EQ(surface->ReleaseDC(dc), DDERR_NODC);
}

TEST_F(GdiTest, TheBlackPenAndBrushFillBlack) {
    BlackPenBrush record;
    ASSERT_NE(record.pen, nullptr);
    ASSERT_NE(record.brush, nullptr);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) surface->Pixels()[y * surface->Pitch() + x] = 0x55;
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    SelectObject(dc, record.brush);
    SelectObject(dc, record.pen);
    Rectangle(dc, 0, 0, 8, 6);
    surface->ReleaseDC(dc);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x, y), 0) << x << "," << y;

    // The shutdown deletes both once; the handles are gone afterwards.
    HPEN pen = record.pen;
    HBRUSH brush = record.brush;
    DeleteBlackPenBrush(record);
    EXPECT_EQ(record.pen, nullptr);
    EXPECT_EQ(record.brush, nullptr);
    EXPECT_EQ(DeleteObject(pen), 0);
    EXPECT_EQ(DeleteObject(brush), 0);
    DeleteBlackPenBrush(record);
}

}  // namespace
