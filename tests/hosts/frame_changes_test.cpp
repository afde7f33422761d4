// The presenter's change tracking and its CPU conversion: only rows that
// differ are handed on, a new palette converts everything, an unchanged
// frame with the same palette hands on nothing.

#include "hosts/frame_changes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kW = platform::FrameChanges::kWidth;
constexpr int kH = platform::FrameChanges::kHeight;
constexpr int kPitch = 644;  // the surfaces' pitch may be wider than a row

struct Picture {
    uint8_t pixels[kH * kPitch];
    host::Rgb palette[256];
    Picture() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kPitch; ++x)
                pixels[y * kPitch + x] = static_cast<uint8_t>(x < kW ? (x * 3 + y * 5) : 0xEE);
        for (int i = 0; i < 256; ++i)
            palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i ^ 0x5A),
                          static_cast<uint8_t>(255 - i)};
    }
};

uint32_t Argb(const host::Rgb& c) {
    return 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

// Every pixel of the converter's copy against the picture through its palette.
void ExpectConverted(const platform::CpuFrameConverter& c, const Picture& p) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(c.Pixels()[y * kW + x], Argb(p.palette[p.pixels[y * kPitch + x]]))
                << x << "," << y;
}

TEST(FrameChanges, HandsOnOnlyTheRowsThatDiffer) {
    auto changes = std::make_unique<platform::FrameChanges>();
    auto p = std::make_unique<Picture>();
    platform::RowSpan span = changes->TakeFrame(p->pixels, kPitch);
    EXPECT_EQ(span.first, 0);
    EXPECT_EQ(span.end, kH);

    span = changes->TakeFrame(p->pixels, kPitch);
    EXPECT_TRUE(span.Empty());

    p->pixels[100 * kPitch + 639] ^= 1;  // the last pixel of a row
    p->pixels[300 * kPitch] ^= 1;        // the first of another
    p->pixels[200 * kPitch + kW] ^= 1;   // padding is no pixel
    span = changes->TakeFrame(p->pixels, kPitch);
    EXPECT_EQ(span.first, 100);
    EXPECT_EQ(span.end, 301);
    for (int y = 0; y < kH; ++y) EXPECT_EQ(changes->RowChanged(y), y == 100 || y == 300) << y;
    for (int y = 0; y < kH; ++y)
        ASSERT_EQ(std::memcmp(changes->Indices() + y * kW, p->pixels + y * kPitch, kW), 0) << y;

    changes->Forget();
    span = changes->TakeFrame(p->pixels, kPitch);
    EXPECT_EQ(span.first, 0);
    EXPECT_EQ(span.end, kH);
}

TEST(FrameChanges, PaletteCountsAsNewOnlyWhenItDiffers) {
    auto changes = std::make_unique<platform::FrameChanges>();
    auto p = std::make_unique<Picture>();
    EXPECT_TRUE(changes->TakePalette(p->palette));
    EXPECT_FALSE(changes->TakePalette(p->palette));
    p->palette[255].b ^= 1;
    EXPECT_TRUE(changes->TakePalette(p->palette));
    changes->Forget();
    EXPECT_TRUE(changes->TakePalette(p->palette));
}

TEST(CpuFrameConverter, ConvertsChangedRowsAndEverythingForANewPalette) {
    auto c = std::make_unique<platform::CpuFrameConverter>(platform::PixelOrder::Argb8888);
    auto p = std::make_unique<Picture>();
    platform::RowSpan span = c->Convert(p->pixels, kPitch, p->palette);
    EXPECT_EQ(span.first, 0);
    EXPECT_EQ(span.end, kH);
    ExpectConverted(*c, *p);

    EXPECT_TRUE(c->Convert(p->pixels, kPitch, p->palette).Empty());

    p->pixels[7 * kPitch + 5] = 200;
    p->pixels[9 * kPitch + 600] = 201;
    span = c->Convert(p->pixels, kPitch, p->palette);
    EXPECT_EQ(span.first, 7);
    EXPECT_EQ(span.end, 10);
    ExpectConverted(*c, *p);
    // Within the span, only the rows that changed were converted.
    EXPECT_TRUE(c->RowConverted(7));
    EXPECT_FALSE(c->RowConverted(8));
    EXPECT_TRUE(c->RowConverted(9));

    // Same indices, one colour changed: every row is converted again.
    p->palette[p->pixels[479 * kPitch + 639]] = {1, 2, 3};
    span = c->Convert(p->pixels, kPitch, p->palette);
    EXPECT_EQ(span.first, 0);
    EXPECT_EQ(span.end, kH);
    ExpectConverted(*c, *p);
    for (int y = 0; y < kH; ++y) ASSERT_TRUE(c->RowConverted(y)) << y;
}

}  // namespace
