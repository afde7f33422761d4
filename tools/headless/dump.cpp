/*
 * Writes the state of a headless run in forms other programs can read: JSON lines for the game and
 * its objects, an 8-bit BMP of the last frame, and the header of a WAV file. Each JSON line is
 * flushed at once, so a reader on a pipe need not wait for a full buffer. A recording goes from
 * OpenWav through the samples its caller writes to CloseWav, which puts the final sizes in the
 * header.
 */
#include "app/globals.h"
#include "tools/headless/dump.h"

#include <cstring>

#include "app/game_flow.h"
#include "app/intro.h"
#include "app/round_stats.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/json_text.h"
#include "platform/win32.h"
#include "sim/drops.h"
#include "sim/object_pool.h"
#include "store/options.h"

namespace {

// Low byte first whatever the host's byte order, as BMP and WAV want it; bits above 16 are
// dropped. 640 is 0x0280 and becomes 80 02.
void PutLe16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v) {
    PutLe16(p, v & 0xFFFFu);
    PutLe16(p + 2, v >> 16);
}

// The leading comma means a member must already stand before this one; PrintState opens with
// "tick" for that reason. The name is written unescaped.
void Field(std::FILE* out, const char* name, long long value) {
    std::fprintf(out, ",\"%s\":%lld", name, value);
}

}  // namespace

void PrintState(std::FILE* out) {
    std::fprintf(out, "{\"tick\":%u", static_cast<unsigned>(backend::Ticks()));
    Field(out, "state", gameFlow.state);
    Field(out, "phaseCounter", gameFlow.phaseCounter);
    Field(out, "menuSelection", gameFlow.menuSelection);
    std::fputs(",\"playerName\":", out);
    // The extra byte ends a name that fills all PLAYER_NAME_SIZE bytes; a shorter one ends at its
    // own zero.
    char name[PLAYER_NAME_SIZE + 1];
    std::memcpy(name, gameFlow.playerName, PLAYER_NAME_SIZE);
    name[PLAYER_NAME_SIZE] = '\0';
    platform::WriteJsonString(out, name);
    Field(out, "newEntryRow", gameFlow.newEntryRow);
    Field(out, "shells", roundStats.shells);
    Field(out, "score", roundStats.score);
    Field(out, "hits", roundStats.hits);
    Field(out, "launched", roundStats.launched);
    Field(out, "shotsFired", roundStats.shotsFired);
    Field(out, "headHits", roundStats.headHits);
    Field(out, "bodyHits", roundStats.bodyHits);
    Field(out, "legHits", roundStats.legHits);
    Field(out, "seconds", roundStats.seconds);
    Field(out, "crosshairStyle", options.crosshairStyle);
    Field(out, "soundOn", options.soundOn);
    Field(out, "soundAvailable", options.soundAvailable);
    Field(out, "introStep", introSequence.step);
    Field(out, "active", objectPool.ActiveCount());
    Field(out, "drops", dropPool.FallingCount());
    Field(out, "mouseX", mouseX);
    Field(out, "mouseY", mouseY);
    Field(out, "presents", static_cast<long long>(headless::PresentCount()));
    std::fputs("}\n", out);
    std::fflush(out);
}

void PrintObjects(std::FILE* out) {
    std::fputs("{\"objects\":[", out);
    bool first = true;
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
        const GameObject& o = objectPool.slots[i];
        // Free slots are skipped but "slot" keeps the pool index, so the numbers may have gaps.
        // The comma therefore depends on first, not on i.
        if (o.active != 1) continue;
        // 17 significant digits read back to the same 64-bit value.
        std::fprintf(out,
                     "%s{\"slot\":%d,\"x\":%.17g,\"y\":%.17g,\"vx\":%.17g,\"vy\":%.17g,"
                     "\"elapsed\":%.17g,\"kind\":%d,\"subtype\":%d,\"lifetime\":%d,\"anim\":%d,"
                     "\"frame\":%d,\"animTick\":%d}",
                     first ? "" : ",", i, o.x, o.y, o.vx, o.vy, o.elapsed, o.kind, o.subtype,
                     o.lifetime, o.anim, o.frame, o.animTick);
        first = false;
    }
    std::fputs("]}\n", out);
    std::fflush(out);
}

bool WriteFrameBmp(const char* path) {
    headless::Frame frame;
    // Checked before fopen, so that without a frame an existing file at path is left as it was.
    if (!headless::LastFrame(&frame)) return false;
    constexpr uint32_t kWidth = 640, kHeight = 480;
    constexpr uint32_t kHeaderSize = 14 + 40 + 256 * 4;
    uint8_t header[kHeaderSize] = {};
    header[0] = 'B';
    header[1] = 'M';
    // The pixels start after 14 + 40 + 1024 = 1078 bytes of headers and palette, and the whole
    // file is 1078 + 307200 = 308278 bytes.
    PutLe32(header + 2, kHeaderSize + kWidth * kHeight);
    PutLe32(header + 10, kHeaderSize);
    PutLe32(header + 14, 40);
    PutLe32(header + 18, kWidth);
    // A positive height means the rows are stored bottom first, which is why the pixel loop runs
    // from row 479 down to 0.
    PutLe32(header + 22, kHeight);
    PutLe16(header + 26, 1);
    PutLe16(header + 28, 8);
    PutLe32(header + 34, kWidth * kHeight);
    PutLe32(header + 46, 256);
    for (int i = 0; i < 256; ++i) {
        // BMP palette entries are blue, green, red and a fourth byte that stays 0 from the
        // initializer.
        uint8_t* q = header + 54 + 4 * i;
        q[0] = frame.palette[i].b;
        q[1] = frame.palette[i].g;
        q[2] = frame.palette[i].r;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(header, 1, kHeaderSize, file) == kHeaderSize;
    // y is signed so that it can pass below 0 and end the loop. Rows must fill a multiple of four
    // bytes; 640 does, so no padding is written.
    for (int y = static_cast<int>(kHeight) - 1; ok && y >= 0; --y)
        ok = std::fwrite(frame.pixels + y * kWidth, 1, kWidth, file) == kWidth;
    // Closing comes first in the test so that the file is closed even after a failed write, and a
    // failed last flush counts too.
    return std::fclose(file) == 0 && ok;
}

namespace {

void WavHeader(uint8_t* h, int sampleRate, uint64_t frames) {
    // A frame is one left and one right 16-bit sample, 4 bytes. One second at 44100 Hz gives
    // 176400 data bytes, and the RIFF size, which leaves out its own first 8 bytes, is 36 more:
    // 176436.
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
    // The length is not known yet; this header holds the 44 bytes so that samples can follow
    // directly.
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
    // Going back to the start needs a seekable file. The file is closed whatever the result, so
    // the caller must not use it again.
    bool ok = std::fseek(file, 0, SEEK_SET) == 0 &&
              std::fwrite(header, 1, sizeof(header), file) == sizeof(header);
    return std::fclose(file) == 0 && ok;
}
