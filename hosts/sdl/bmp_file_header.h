#pragma once
// Resource bitmaps come without the 14-byte file header a bitmap file
// starts with. Loaders that read files need it back in front.

#include <cstddef>
#include <cstdint>

namespace sdlhost {

constexpr size_t kBmpFileHeaderSize = 14;

// Fills `header` for the device-independent bitmap `dib` of `size` bytes
// (info header, colour table, rows). False when the info header is cut off
// or names a pixel offset beyond the data.
bool BuildBmpFileHeader(const uint8_t* dib, size_t size, uint8_t header[kBmpFileHeaderSize]);

}  // namespace sdlhost
