#include "sound/wave_image.h"

#include "platform/win32/resources.h"

namespace {

constexpr uint32_t kRiff = 0x46464952u;  // "RIFF"
constexpr uint32_t kWave = 0x45564157u;  // "WAVE"
constexpr uint32_t kFmt = 0x20746D66u;   // "fmt "
constexpr uint32_t kData = 0x61746164u;  // "data"
constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;
// A wave file found in place of a compiled-in one is read whole; none of
// the game's is near this.
constexpr size_t kMaxWaveFileSize = 16u << 20;

uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

int32_t ParseWaveImage(const uint8_t* image, size_t imageSize, const WAVEFORMATEX** format,
                       const uint8_t** data, uint32_t* size) {
    if (format) *format = nullptr;
    if (data) *data = nullptr;
    if (size) *size = 0;
    if (!image || imageSize < kRiffHeaderSize) return 0;
    if (Read32(image) != kRiff || Read32(image + 8) != kWave) return 0;

    // Walking to 8 + riffSize whatever the image holds would read beyond
    // the resource when that size points past it. The walk stops at the
    // image's end too, and a chunk whose header or body would cross it is
    // not read.
    const uint64_t riffEnd = 8 + static_cast<uint64_t>(Read32(image + 4));
    const uint64_t end = riffEnd < imageSize ? riffEnd : imageSize;
    uint64_t pos = kRiffHeaderSize;
    while (pos < end) {
        if (pos + kChunkHeaderSize > imageSize) return 0;
        const uint32_t id = Read32(image + pos);
        const uint32_t chunkSize = Read32(image + pos + 4);
        const uint64_t body = pos + kChunkHeaderSize;
        if (body + chunkSize > imageSize) return 0;

        if (id == kFmt && format && !*format) {
            if (chunkSize < WAVE_FORMAT_HEAD_SIZE) return 0;
            *format = reinterpret_cast<const WAVEFORMATEX*>(image + body);
            if ((!data || *data) && (!size || *size != 0)) return 1;
        } else if (id == kData && ((data && !*data) || (size && *size == 0))) {
            if (data) *data = image + body;
            if (size) *size = chunkSize;
            if (!format || *format) return 1;
        }
        pos = body + ((static_cast<uint64_t>(chunkSize) + 1) & ~static_cast<uint64_t>(1));
    }
    return 0;
}

int32_t FindWaveResource(const void* module, const char* name, const WAVEFORMATEX** format,
                         const uint8_t** data, uint32_t* size) {
    if (module || !name) return 0;
    platform::ResourceBytes bytes{};
    if (!platform::FindEmbeddedResource(name, platform::ResourceType::Wave, &bytes) &&
        !platform::FindFileResource(name, kMaxWaveFileSize, &bytes))
        return 0;
    return ParseWaveImage(bytes.data, bytes.size, format, data, size);
}
