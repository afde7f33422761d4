// The game palette from a picture's colour table.

#include <cstring>

#include "gfx/bitmap.h"
#include "gfx/ddraw/dib.h"
#include "gfx/palette_table.h"
#include "platform/fault_injection.h"
#include "platform/win32/resources.h"
#include "platform/win32/win32.h"

namespace {

constexpr size_t kMaxPictureFileSize = 16u << 20;
constexpr size_t kTableBytes = 256 * sizeof(PALETTEENTRY);

// The number of colour-table entries the header announces; 0 when the
// picture has no table of up to 256 entries.
uint32_t TableCount(uint16_t bitCount, uint32_t colorsUsed) {
    if (bitCount > 8) return 0;
    return colorsUsed != 0 ? colorsUsed : (1u << bitCount);
}

}  // namespace

// A resource: the table starts biSize bytes into it, entries in blue,
// green, red order.
void TakeResourceColorTable(const platform::ResourceBytes& res, PALETTEENTRY entries[256]) {
    if (res.size < kBitmapInfoHeaderSize) return;
    const uint32_t headerSize = ReadU32(res.data);
    if (headerSize < kBitmapInfoHeaderSize) return;
    const uint32_t count = TableCount(ReadU16(res.data + 14), ReadU32(res.data + 32));
    // Copying as many entries as the header says would run past the
    // 256-entry palette and past the resource; such a table is not used.
    if (count > 256 || headerSize > res.size || count * 4u > res.size - headerSize) return;
    const uint8_t* quad = res.data + headerSize;
    for (uint32_t i = 0; i < count; ++i, quad += 4)
        entries[i] = PALETTEENTRY{quad[2], quad[1], quad[0], 0};
}

// A file: 14 bytes of file header, 40 of info header, then up to 1024 bytes
// read straight into the entries; the announced entries are turned from
// blue-green-red into red-green-blue, the file's reserved byte stays.
void TakeFileColorTable(const platform::ResourceBytes& file, PALETTEENTRY entries[256]) {
    const size_t headers = kBitmapFileHeaderSize + kBitmapInfoHeaderSize;
    if (file.size < headers) return;
    const uint8_t* info = file.data + kBitmapFileHeaderSize;
    const uint32_t count = ReadU32(info) == kBitmapInfoHeaderSize
                               ? TableCount(ReadU16(info + 14), ReadU32(info + 32))
                               : 0;
    const size_t available = file.size - headers < kTableBytes ? file.size - headers : kTableBytes;
    // Without a table that fits the file, the bytes read would be pixels or
    // nothing at all: keep the default cube.
    if (count == 0 || count > 256 || count * 4u > available) return;
    std::memcpy(entries, file.data + headers, available);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t blue = entries[i].peRed;
        entries[i].peRed = entries[i].peBlue;
        entries[i].peBlue = blue;
    }
}

LPDIRECTDRAWPALETTE LoadBitmapPalette(LPDIRECTDRAW device, const char* name) {
    if (!device) return nullptr;
    PALETTEENTRY entries[256];
    FillDefaultColorCube(entries);
    platform::ResourceBytes bytes{};
    if (name && platform::FindEmbeddedResource(name, platform::ResourceType::Bitmap, &bytes)) {
        // Compiled-in data is always there; the test runs can still make
        // the lock fail.
        if (platform::FaultInjected(platform::Fault::LockResource))
            OutputDebugStringA("lock resource failed\n");
        else
            TakeResourceColorTable(bytes, entries);
    } else if (name && platform::FindFileResource(name, kMaxPictureFileSize, &bytes)) {
        TakeFileColorTable(bytes, entries);
    }
    LPDIRECTDRAWPALETTE palette = nullptr;
    if (device->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr) != DD_OK) return nullptr;
    return palette;
}
