#pragma once
// The few GDI services the picture loaders and the black fill use, over our
// surfaces: memory device contexts for loaded bitmaps, StretchBlt, pixel
// read and write, pens, brushes and Rectangle. Colours written into a
// surface are converted into the display palette by the nearest-colour
// rule of nearest_color.h, the same for picture copies and single pixels.

#include <cstdint>

using COLORREF = uint32_t;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 |
           static_cast<COLORREF>(b) << 16;
}
constexpr uint8_t GetRValue(COLORREF c) { return static_cast<uint8_t>(c); }
constexpr uint8_t GetGValue(COLORREF c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t GetBValue(COLORREF c) { return static_cast<uint8_t>(c >> 16); }

struct GdiObject;
struct DeviceContext;
struct Module;
using HGDIOBJ = GdiObject*;
using HPEN = GdiObject*;
using HBRUSH = GdiObject*;
using HBITMAP = GdiObject*;
using HDC = DeviceContext*;
using HINSTANCE = const Module*;

constexpr int PS_SOLID = 0;
constexpr uint32_t SRCCOPY = 0x00CC0020u;
constexpr uint32_t IMAGE_BITMAP = 0;
constexpr uint32_t LR_LOADFROMFILE = 0x10;
constexpr uint32_t LR_CREATEDIBSECTION = 0x2000;

struct BITMAP {
    int32_t bmType;
    int32_t bmWidth;
    int32_t bmHeight;
    int32_t bmWidthBytes;
    uint16_t bmPlanes;
    uint16_t bmBitsPixel;
    const void* bmBits;
};

// The program's own module, whose compiled-in resources LoadImageA finds.
HINSTANCE GetModuleHandleA(const char* name);

// A bitmap from the module's resources by name, or with a null module and
// LR_LOADFROMFILE from a file of that name. A width and height of 0 keep
// the picture's size; others scale it. Null when there is no such picture
// or it is not one this layer reads (uncompressed 1, 4, 8, 24 or 32 bits).
HBITMAP LoadImageA(HINSTANCE module, const char* name, uint32_t type, int32_t width, int32_t height,
                   uint32_t flags);
int GetObjectA(HGDIOBJ object, int size, void* out);

HDC CreateCompatibleDC(HDC reference);
int DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int DeleteObject(HGDIOBJ object);

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);

// Nearest-neighbour scaling from a memory context holding a bitmap into a
// surface's context. Source pixels outside the bitmap are not copied.
int StretchBlt(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t srcX,
               int32_t srcY, int32_t srcWidth, int32_t srcHeight, uint32_t rop);
COLORREF GetPixel(HDC dc, int32_t x, int32_t y);
COLORREF SetPixel(HDC dc, int32_t x, int32_t y, COLORREF color);
// Outline with the selected pen, inside filled with the selected brush;
// right and bottom are exclusive.
int Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
