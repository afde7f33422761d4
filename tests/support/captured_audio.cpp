/*
 * Loads a WAV capture into samples and finds places in it by time or by sound. ReadCapturedAudio
 * sets valid last, once every header and size check has passed, so callers need to look at it
 * before using the rest. The searches count in frames, each being two neighbouring samples.
 */
#include "tests/support/captured_audio.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr long long kStartTick = 1000000;  // the driver's default
constexpr size_t kHeaderSize = 44;

uint32_t Le32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

}  // namespace

size_t CapturedAudio::FrameAt(long long tick) const {
    // At 22050 frames a second, tick 1000500 is frame 500 * 22050 / 1000 = 11025. The tick must
    // not lie before the start tick, as the result is unsigned.
    return static_cast<size_t>((tick - kStartTick) * rate / 1000);
}

size_t CapturedAudio::FirstSound(size_t from) const {
    for (size_t i = from; i < Frames(); ++i)
        if (stereo[2 * i] != 0 || stereo[2 * i + 1] != 0) return i;
    return Frames();
}

size_t CapturedAudio::LastSoundBefore(size_t to) const {
    if (to > Frames()) to = Frames();
    // Here i is one past the frame being tested, which lets the unsigned count stop at 0.
    for (size_t i = to; i > 0; --i)
        if (stereo[2 * i - 2] != 0 || stereo[2 * i - 1] != 0) return i;
    return 0;
}

CapturedAudio ReadCapturedAudio(const std::string& path) {
    CapturedAudio audio;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    if (bytes.size() < kHeaderSize || bytes.compare(0, 4, "RIFF") != 0 ||
        bytes.compare(8, 4, "WAVE") != 0 || bytes.compare(36, 4, "data") != 0)
        return audio;
    const uint32_t channelsAndBits = Le32(bytes, 20);  // format tag, channels
    if (channelsAndBits != (1u | 2u << 16) || (Le32(bytes, 32) >> 16) != 16) return audio;
    audio.rate = Le32(bytes, 24);
    const uint32_t dataSize = Le32(bytes, 40);
    if (bytes.size() < kHeaderSize + dataSize) return audio;
    audio.stereo.resize(dataSize / 2);
    if (!audio.stereo.empty())
        std::memcpy(audio.stereo.data(), bytes.data() + kHeaderSize, audio.stereo.size() * 2);
    audio.valid = true;
    return audio;
}
