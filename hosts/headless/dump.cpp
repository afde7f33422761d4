// What the driver writes besides the game's state: the shown frame as a BMP
// file and the mixed sound as a WAV file.

#include "hosts/headless/dump.h"

#include <cstring>

#include "hosts/headless/headless.h"

namespace {

// Shifting the bytes out gives little-endian fields whatever the machine's own byte order; bits
// above the low 16 are dropped.
void PutLe16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v) {
    PutLe16(p, v & 0xFFFFu);
    PutLe16(p + 2, v >> 16);
}

}  // namespace

bool WriteFrameBmp(const char* path) {
    headless::Frame frame;
    if (!headless::LastFrame(&frame)) return false;
    constexpr uint32_t kWidth = 640, kHeight = 480;
    // File header, info header and 256 four-byte palette entries: 14 + 40 + 1024 = 1078 bytes,
    // which is also the offset where the pixels start.
    constexpr uint32_t kHeaderSize = 14 + 40 + 256 * 4;
    uint8_t header[kHeaderSize] = {};
    header[0] = 'B';
    header[1] = 'M';
    PutLe32(header + 2, kHeaderSize + kWidth * kHeight);
    PutLe32(header + 10, kHeaderSize);
    PutLe32(header + 14, 40);
    PutLe32(header + 18, kWidth);
    // A positive height means the bottom row comes first, so the loop below writes from row 479 up
    // to row 0.
    PutLe32(header + 22, kHeight);
    PutLe16(header + 26, 1);
    PutLe16(header + 28, 8);
    PutLe32(header + 34, kWidth * kHeight);
    PutLe32(header + 46, 256);
    for (int i = 0; i < 256; ++i) {
        // BMP palettes run blue, green, red; the fourth byte stays zero from the initializer.
        uint8_t* q = header + 54 + 4 * i;
        q[0] = frame.palette[i].b;
        q[1] = frame.palette[i].g;
        q[2] = frame.palette[i].r;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(header, 1, kHeaderSize, file) == kHeaderSize;
    for (int y = static_cast<int>(kHeight) - 1; ok && y >= 0; --y)
        ok = std::fwrite(frame.pixels + y * kWidth, 1, kWidth, file) == kWidth;
    // Closing comes first in the expression, so the file is closed even after a failed write, and
    // an error while flushing still counts.
    return std::fclose(file) == 0 && ok;
}

namespace {

void WavHeader(uint8_t* h, int sampleRate, uint64_t frames) {
    // A stereo frame takes 2 channels x 2 bytes = 4 bytes. The RIFF size below adds the 36 header
    // bytes that follow its own field.
    const uint32_t dataSize = static_cast<uint32_t>(frames * 4u);
    std::memcpy(h, "RIFF", 4);
    PutLe32(h + 4, 36 + dataSize);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe32(h + 16, 16);
    PutLe16(h + 20, 1);
    PutLe16(h + 22, 2);
    PutLe32(h + 24, static_cast<uint32_t>(sampleRate));
    PutLe32(h + 28, static_cast<uint32_t>(sampleRate) * 4u);
    PutLe16(h + 32, 4);
    PutLe16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutLe32(h + 40, dataSize);
}

}  // namespace

std::FILE* OpenWav(const char* path, int sampleRate) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return nullptr;
    uint8_t header[44];
    // Zero frames for now: this reserves the 44 bytes, so samples land behind them.
    WavHeader(header, sampleRate, 0);
    if (std::fwrite(header, 1, sizeof(header), file) != sizeof(header)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool CloseWav(std::FILE* file, int sampleRate, uint64_t frames) {
    uint8_t header[44];
    WavHeader(header, sampleRate, frames);
    // Overwrites the same 44 bytes with the final rate and length. The file is closed on failure
    // too, so the caller must not use it again.
    bool ok = std::fseek(file, 0, SEEK_SET) == 0 &&
              std::fwrite(header, 1, sizeof(header), file) == sizeof(header);
    return std::fclose(file) == 0 && ok;
}
