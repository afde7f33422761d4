/*
 * Implements the small set of GDI calls on two fixed tables, one for pens, brushes and bitmaps and
 * one for device contexts. A handle is a pointer to a table slot or a stock object, and a slot
 * whose kind is kFree can be handed out again. To draw a picture, a loaded bitmap is selected into
 * a memory context and StretchBlt copies it into the context of a surface, turning colours into
 * indices of the display palette. Contexts for surfaces come from AcquireSurfaceDC and go back
 * through ReturnSurfaceDC, while memory contexts use CreateCompatibleDC and DeleteDC.
 */
#include "gfx/ddraw/gdi.h"

#include "gfx/ddraw/ddraw.h"
#include "gfx/ddraw/dib.h"
#include "gfx/ddraw/gdi_internal.h"
#include "gfx/ddraw/nearest_color.h"
#include "platform/fault_injection.h"
#include "platform/win32/resources.h"

// Only the address of the one instance matters: LoadImageA compares the module it is given with
// it.
struct Module {
    int unused;
};

// One record serves all three kinds: pens and brushes use color, bitmaps use dib and the loaded
// size. The dib points into the resource's bytes and holds no copy, so those bytes must outlive
// the object.
struct GdiObject {
    enum Kind { kFree, kPen, kBrush, kBitmap } kind;
    bool stock;
    COLORREF color;
    int penWidth;
    DibImage dib;
    int32_t width;  // the size the bitmap was loaded at
    int32_t height;
};

// A kSurface context draws into surface; a kMemory context leaves that null and reads from bitmap.
struct DeviceContext {
    enum Kind { kFree, kMemory, kSurface } kind;
    IDirectDrawSurface* surface;
    HBITMAP bitmap;
    HPEN pen;
    HBRUSH brush;
};

namespace {

constexpr int kMaxObjects = 32;
constexpr int kMaxContexts = 8;
// Larger picture files are not pictures this game could use.
constexpr size_t kMaxPictureFileSize = 16u << 20;

const Module g_module = {0};
// Constant-initialised, so usable from static constructors of other files.
GdiObject g_objects[kMaxObjects];
DeviceContext g_contexts[kMaxContexts];
GdiObject g_stockPen = {GdiObject::kPen, true, RGB(0, 0, 0), 1, {}, 0, 0};
GdiObject g_stockBrush = {GdiObject::kBrush, true, RGB(255, 255, 255), 0, {}, 0, 0};
// Its size of 0 by 0 marks it as empty: GetPixel finds every point outside it, and StretchBlt
// stops early, before it would divide by that size.
GdiObject g_stockBitmap = {GdiObject::kBitmap, true, 0, 0, {}, 0, 0};

// The handle is compared with known addresses before anything is read through it, so null or a
// foreign pointer simply gives false.
bool IsLive(HGDIOBJ object) {
    if (object == &g_stockPen || object == &g_stockBrush || object == &g_stockBitmap) return true;
    for (const GdiObject& o : g_objects)
        if (&o == object) return o.kind != GdiObject::kFree;
    return false;
}

bool IsLive(HDC dc) {
    for (const DeviceContext& c : g_contexts)
        if (&c == dc) return c.kind != DeviceContext::kFree;
    return false;
}

// The whole slot is reset, so nothing of a deleted object shows through in the new one. Null means
// that all slots are in use.
GdiObject* NewObject(GdiObject::Kind kind) {
    for (GdiObject& o : g_objects)
        if (o.kind == GdiObject::kFree) {
            o = GdiObject{kind, false, 0, 0, {}, 0, 0};
            return &o;
        }
    return nullptr;
}

// A new context starts with the stock objects selected, so the drawing code can use pen, brush and
// bitmap without checking for null.
DeviceContext* NewContext(DeviceContext::Kind kind) {
    for (DeviceContext& c : g_contexts)
        if (c.kind == DeviceContext::kFree) {
            c = DeviceContext{kind, nullptr, &g_stockBitmap, &g_stockPen, &g_stockBrush};
            return &c;
        }
    return nullptr;
}

bool InSurface(const IDirectDrawSurface* s, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < s->Width() && y < s->Height();
}

// The index fits the palette in force at this moment; pixels already written are not converted
// when the palette changes later.
uint8_t ToDisplayIndex(const IDirectDrawSurface* s, COLORREF color) {
    return NearestPaletteIndex(s->Owner()->DisplayPalette(), GetRValue(color), GetGValue(color),
                               GetBValue(color));
}

COLORREF ColorOfIndex(const IDirectDrawSurface* s, uint8_t index) {
    const PALETTEENTRY& e = s->Owner()->DisplayPalette()[index];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

// The bitmap's own pixel behind a point of the size it was loaded at.
void BitmapPixel(const GdiObject* bitmap, int64_t x, int64_t y, uint8_t rgb[3]) {
    // A picture 64 pixels wide but loaded at 32 maps x = 31 to 31 * 64 / 32 = 62. With x below the
    // loaded width, the result stays below the stored width.
    const int32_t px = static_cast<int32_t>(x * bitmap->dib.width / bitmap->width);
    const int32_t py = static_cast<int32_t>(y * bitmap->dib.height / bitmap->height);
    DibPixel(bitmap->dib, px, py, rgb);
}

}  // namespace

HINSTANCE GetModuleHandleA(const char* name) { return name ? nullptr : &g_module; }

HBITMAP LoadImageA(HINSTANCE module, const char* name, uint32_t type, int32_t width, int32_t height,
                   uint32_t flags) {
    if (!name || type != IMAGE_BITMAP || width < 0 || height < 0 || width > kMaxDibSide ||
        height > kMaxDibSide)
        return nullptr;
    platform::ResourceBytes bytes{};
    DibImage dib{};
    if (flags & LR_LOADFROMFILE) {
        // A file load insists on a null module, and a resource load on the program's own module.
        if (module || !platform::FindFileResource(name, kMaxPictureFileSize, &bytes) ||
            !ParseDib(bytes.data, bytes.size, true, &dib))
            return nullptr;
    } else {
        if (module != &g_module ||
            !platform::FindEmbeddedResource(name, platform::ResourceType::Bitmap, &bytes) ||
            !ParseDib(bytes.data, bytes.size, false, &dib))
            return nullptr;
    }
    GdiObject* bitmap = NewObject(GdiObject::kBitmap);
    if (!bitmap) return nullptr;
    bitmap->dib = dib;
    // Width and height are settled separately, so giving only one of them stretches the picture in
    // that direction. No pixels are scaled here; the reading functions map coordinates instead.
    bitmap->width = width ? width : dib.width;
    bitmap->height = height ? height : dib.height;
    return bitmap;
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
    if (!IsLive(object) || object->kind != GdiObject::kBitmap || !out ||
        size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP* b = static_cast<BITMAP*>(out);
    b->bmType = 0;
    // The size is the loaded one, while stride, depth and bits describe the stored rows. An 8-bit
    // picture 64 pixels wide, loaded at 32, reports a width of 32 and 64 bytes per row.
    b->bmWidth = object->width;
    b->bmHeight = object->height;
    b->bmWidthBytes = static_cast<int32_t>(object->dib.stride);
    b->bmPlanes = 1;
    b->bmBitsPixel = object->dib.bitCount;
    b->bmBits = object->dib.bits;
    return static_cast<int>(sizeof(BITMAP));
}

HDC CreateCompatibleDC(HDC) {
    if (platform::FaultInjected(platform::Fault::CreateCompatibleDC)) return nullptr;
    return NewContext(DeviceContext::kMemory);
}

int DeleteDC(HDC dc) {
    // Surface contexts are refused here, as they have to go back through ReturnSurfaceDC.
    if (!IsLive(dc) || dc->kind != DeviceContext::kMemory) return 0;
    dc->kind = DeviceContext::kFree;
    return 1;
}

// The object's kind decides which selection is replaced. The caller gets the earlier object back
// and can select it again, which frees the new one for DeleteObject.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!IsLive(dc) || !IsLive(object)) return nullptr;
    HGDIOBJ previous = nullptr;
    switch (object->kind) {
        case GdiObject::kPen:
            previous = dc->pen;
            dc->pen = object;
            break;
        case GdiObject::kBrush:
            previous = dc->brush;
            dc->brush = object;
            break;
        case GdiObject::kBitmap:
            // A surface context already has its surface as the target, so it takes no bitmap.
            if (dc->kind != DeviceContext::kMemory) return nullptr;
            previous = dc->bitmap;
            dc->bitmap = object;
            break;
        case GdiObject::kFree:
            break;
    }
    return previous;
}

int DeleteObject(HGDIOBJ object) {
    if (!IsLive(object) || object->stock) return 0;
    // An object still selected into a context stays.
    for (const DeviceContext& c : g_contexts)
        if (c.kind != DeviceContext::kFree &&
            (c.pen == object || c.brush == object || c.bitmap == object))
            return 0;
    // Only the slot is given up; the picture's bytes are not released here.
    object->kind = GdiObject::kFree;
    return 1;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID || width < 0) return nullptr;
    GdiObject* pen = NewObject(GdiObject::kPen);
    if (!pen) return nullptr;
    pen->color = color;
    pen->penWidth = width;
    return pen;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    GdiObject* brush = NewObject(GdiObject::kBrush);
    if (!brush) return nullptr;
    brush->color = color;
    return brush;
}

// Walks the destination pixel by pixel and looks up the source pixel for each. Points outside the
// surface or the bitmap are skipped, not treated as errors, so a copy that lies wholly outside
// still returns 1.
int StretchBlt(HDC dst, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t srcX,
               int32_t srcY, int32_t srcWidth, int32_t srcHeight, uint32_t rop) {
    if (!IsLive(dst) || !IsLive(src) || dst->kind != DeviceContext::kSurface ||
        src->kind != DeviceContext::kMemory || rop != SRCCOPY)
        return 0;
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
    const GdiObject* bitmap = src->bitmap;
    IDirectDrawSurface* surface = dst->surface;
    if (bitmap->width <= 0 || bitmap->height <= 0) return 1;  // the empty stock bitmap

    // Indexed pictures convert their colour table once.
    uint8_t tableMap[256] = {};
    const bool indexed = bitmap->dib.bitCount <= 8;
    if (indexed) {
        const PALETTEENTRY* display = surface->Owner()->DisplayPalette();
        for (uint32_t i = 0; i < bitmap->dib.colorCount; ++i) {
            const uint8_t* quad = bitmap->dib.colors + i * 4;
            // The nearest-colour search runs once per table entry here, not once per pixel in the
            // loop below.
            tableMap[i] = NearestPaletteIndex(display, quad[2], quad[1], quad[0]);
        }
    }
    // RGB leaves the top byte 0 and so cannot produce CLR_INVALID; the first pixel is therefore
    // sure to be converted.
    COLORREF lastColor = CLR_INVALID;
    uint8_t lastIndex = 0;
    for (int64_t j = 0; j < height; ++j) {
        const int64_t dy = y + j;
        // Copying 2 source rows from srcY = 10 onto 4 rows reads rows 10, 10, 11, 11. The 64-bit j
        // keeps the product from overflowing.
        const int64_t sy = srcY + j * srcHeight / height;
        if (dy < 0 || dy >= surface->Height()) continue;
        if (sy < 0 || sy >= bitmap->height) continue;
        uint8_t* row = surface->Pixels() + dy * surface->Pitch();
        for (int64_t i = 0; i < width; ++i) {
            const int64_t dx = x + i;
            const int64_t sx = srcX + i * srcWidth / width;
            if (dx < 0 || dx >= surface->Width() || sx < 0 || sx >= bitmap->width) continue;
            if (indexed) {
                // This is the second mapping: sx counts in the loaded size, px in the stored
                // picture.
                const int32_t px = static_cast<int32_t>(sx * bitmap->dib.width / bitmap->width);
                const int32_t py = static_cast<int32_t>(sy * bitmap->dib.height / bitmap->height);
                const uint8_t index = DibIndex(bitmap->dib, px, py);
                // An index past the table's count reads as black.
                row[dx] = index < bitmap->dib.colorCount ? tableMap[index]
                                                         : ToDisplayIndex(surface, RGB(0, 0, 0));
                continue;
            }
            uint8_t rgb[3];
            BitmapPixel(bitmap, sx, sy, rgb);
            const COLORREF color = RGB(rgb[0], rgb[1], rgb[2]);
            // Runs of one colour are common in pictures, so the search is repeated only when the
            // colour changes.
            if (color != lastColor) {
                lastColor = color;
                lastIndex = ToDisplayIndex(surface, color);
            }
            row[dx] = lastIndex;
        }
    }
    return 1;
}

// A surface pixel is read back through the display palette, whereas a bitmap pixel comes as the
// picture's own colour, not matched to that palette.
COLORREF GetPixel(HDC dc, int32_t x, int32_t y) {
    if (!IsLive(dc)) return CLR_INVALID;
    if (dc->kind == DeviceContext::kSurface) {
        const IDirectDrawSurface* s = dc->surface;
        if (!InSurface(s, x, y)) return CLR_INVALID;
        return ColorOfIndex(s, s->Pixels()[static_cast<size_t>(y) * s->Pitch() + x]);
    }
    const GdiObject* bitmap = dc->bitmap;
    if (x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return CLR_INVALID;
    uint8_t rgb[3];
    BitmapPixel(bitmap, x, y, rgb);
    return RGB(rgb[0], rgb[1], rgb[2]);
}

COLORREF SetPixel(HDC dc, int32_t x, int32_t y, COLORREF color) {
    // Loaded bitmaps are read-only here: they are the resource's own bytes.
    if (!IsLive(dc) || dc->kind != DeviceContext::kSurface || color == CLR_INVALID)
        return CLR_INVALID;
    IDirectDrawSurface* s = dc->surface;
    if (!InSurface(s, x, y)) return CLR_INVALID;
    const uint8_t index = ToDisplayIndex(s, color);
    s->Pixels()[static_cast<size_t>(y) * s->Pitch() + x] = index;
    // The caller gets the palette colour that was really stored, which can differ from the one
    // asked for.
    return ColorOfIndex(s, index);
}

int Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!IsLive(dc) || dc->kind != DeviceContext::kSurface) return 0;
    // Corners may come in either order. Equal sides leave an empty range, so nothing is drawn and
    // the call still returns 1.
    if (left > right) {
        const int32_t t = left;
        left = right;
        right = t;
    }
    if (top > bottom) {
        const int32_t t = top;
        top = bottom;
        bottom = t;
    }
    IDirectDrawSurface* s = dc->surface;
    const uint8_t fill = ToDisplayIndex(s, dc->brush->color);
    const uint8_t outline = ToDisplayIndex(s, dc->pen->color);
    for (int64_t y = top; y < bottom; ++y) {
        if (y < 0 || y >= s->Height()) continue;
        uint8_t* row = s->Pixels() + y * s->Pitch();
        for (int64_t x = left; x < right; ++x) {
            if (x < 0 || x >= s->Width()) continue;
            // The edges are those of the full rectangle, so a side that lies off the surface is
            // not redrawn at the surface's border. With left = 10 and right = 13, columns 10 and
            // 12 are outline and 11 is fill.
            const bool edge = x == left || x == right - 1 || y == top || y == bottom - 1;
            row[x] = edge ? outline : fill;  // a pen of width 0 or 1 draws one pixel
        }
    }
    return 1;
}

// Null when all contexts are in use. The slot stays taken until ReturnSurfaceDC gets it back.
HDC AcquireSurfaceDC(IDirectDrawSurface* surface) {
    DeviceContext* dc = NewContext(DeviceContext::kSurface);
    if (dc) dc->surface = surface;
    return dc;
}

bool ReturnSurfaceDC(HDC dc, IDirectDrawSurface* surface) {
    // The surface must be the one the context was made for, so one surface cannot give back
    // another's context.
    if (!IsLive(dc) || dc->kind != DeviceContext::kSurface || dc->surface != surface) return false;
    // Freeing the slot also ends its selections, so a pen or brush left selected in it can be
    // deleted afterwards.
    dc->kind = DeviceContext::kFree;
    return true;
}
