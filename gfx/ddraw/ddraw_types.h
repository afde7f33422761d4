/*
 * Holds the plain records and numbers that pass between the display layer and its callers. A
 * caller zeroes a surface description, fills in its size, and sets a flag for each field it
 * supplies or asks for. Methods answer with a status that callers compare with DD_OK, and pass
 * their real result through an out pointer.
 */
#pragma once
// The records, flags and status values of our DirectDraw layer. The values
// the game passes or tests keep the numbers it was written against; the
// other status values are this layer's own.

#include <cstdint>

#include "platform/win32/hresult.h"

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_SURFACELOST = MakeStatus(0x887601C2u);
// Means try again, not failure: MatchColor repeats its Lock for as long as it gets this.
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeStatus(0x8876021Cu);
// This layer's own failure codes.
constexpr HRESULT DDERR_INVALIDPARAMS = MakeStatus(0x80070057u);
constexpr HRESULT DDERR_OUTOFMEMORY = MakeStatus(0x8007000Eu);
constexpr HRESULT DDERR_INVALIDRECT = MakeStatus(0x88760096u);
constexpr HRESULT DDERR_INVALIDMODE = MakeStatus(0x88760078u);
// Reported both for setting a mode without exclusive level and for creating a primary before a
// mode is set.
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeStatus(0x887600E1u);
constexpr HRESULT DDERR_NOTFOUND = MakeStatus(0x887600FFu);
constexpr HRESULT DDERR_SURFACEBUSY = MakeStatus(0x887601CCu);
constexpr HRESULT DDERR_NOTLOCKED = MakeStatus(0x887602A8u);
constexpr HRESULT DDERR_NOCOLORKEY = MakeStatus(0x887600D7u);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeStatus(0x887601A4u);
constexpr HRESULT DDERR_DCALREADYCREATED = MakeStatus(0x8876026Cu);
constexpr HRESULT DDERR_NODC = MakeStatus(0x8876017Bu);

// Cooperative level.
constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;

// Surface description fields in use.
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;

// Surface capabilities.
constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_FLIP = 0x10;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
// The accepted primary combines this with flip and complex: 0x200 + 0x10 + 0x8 = 0x218.
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;

constexpr uint32_t DDBLTFAST_NOCOLORKEY = 0;
constexpr uint32_t DDBLTFAST_SRCCOLORKEY = 1;
constexpr uint32_t DDCKEY_SRCBLT = 8;
constexpr uint32_t DDPCAPS_8BIT = 4;

struct RECT {
    int32_t left, top, right, bottom;
};

// Red comes first here, while bitmap colour tables store blue first, so bytes copied straight from
// a file need red and blue swapped.
struct PALETTEENTRY {
    uint8_t peRed, peGreen, peBlue, peFlags;
};

// An inclusive range of pixel values; equal ends, as SetColorKeyRGB sets them, select a single
// value.
struct DDCOLORKEY {
    uint32_t dwColorSpaceLowValue;
    uint32_t dwColorSpaceHighValue;
};

struct DDSCAPS {
    uint32_t dwCaps;
};

struct DDPIXELFORMAT {
    uint32_t dwSize;
    uint32_t dwFlags;
    uint32_t dwRGBBitCount;
};

struct DDSURFACEDESC {
    // Must equal the size of this record, or CreateSurface refuses the description.
    uint32_t dwSize;
    uint32_t dwFlags;
    uint32_t dwHeight;
    uint32_t dwWidth;
    int32_t lPitch;
    uint32_t dwBackBufferCount;
    void* lpSurface;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};

class IDirectDraw;
class IDirectDrawSurface;
class IDirectDrawPalette;
using LPDIRECTDRAW = IDirectDraw*;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface*;
using LPDIRECTDRAWPALETTE = IDirectDrawPalette*;
