/*
 * Gives each test a display built by InitDisplay and taken down by ReleaseDisplay, plus helpers
 * that read and write surface pixels directly. The helpers step from row to row by Pitch but touch
 * only Width pixels in each, so row padding stays out of snapshots and fills.
 */
#pragma once
// The display set up from the compiled-in pictures, as start-up leaves it:
// both colour keys black.

#include <gtest/gtest.h>

#include <vector>

#include "gfx/bitmap.h"
#include "gfx/display.h"
#include "gfx/sprites.h"
#include "platform/fault_injection.h"

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fault still armed by an earlier test could otherwise make the set-up itself fail.
        platform::ClearFaults();
        ASSERT_EQ(InitDisplay(nullptr), 0);
        SetColorKeyRGB(BackgroundSurface, RGB(0, 0, 0));
        SetColorKeyRGB(SpriteSheetSurface, RGB(0, 0, 0));
    }
    void TearDown() override { ReleaseDisplay(); }

    static uint8_t At(LPDIRECTDRAWSURFACE s, int x, int y) {
        return s->Pixels()[y * s->Pitch() + x];
    }
    // The copy is packed: pixel (x, y) sits at y * Width() + x.
    static std::vector<uint8_t> Snapshot(LPDIRECTDRAWSURFACE s) {
        std::vector<uint8_t> out;
        for (int y = 0; y < s->Height(); ++y)
            out.insert(out.end(), s->Pixels() + y * s->Pitch(),
                       s->Pixels() + y * s->Pitch() + s->Width());
        return out;
    }
    static void Fill(LPDIRECTDRAWSURFACE s, uint8_t value) {
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x) s->Pixels()[y * s->Pitch() + x] = value;
    }
    // A key no 8-bit pixel matches: every pixel of a copy lands.
    static void KeyNothing(LPDIRECTDRAWSURFACE s) {
        DDCOLORKEY key = {300, 300};
        s->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    static uint32_t Key(LPDIRECTDRAWSURFACE s) {
        DDCOLORKEY key = {};
        s->GetColorKey(DDCKEY_SRCBLT, &key);
        return key.dwColorSpaceLowValue;
    }
};
