/*
 * Plays known samples through a sound device in virtual time and measures what comes out. A test
 * fills a buffer, lets MixFor advance the clock while a temporary file collects the output, and
 * hands the captured stereo to the RMS and peak helpers. The fixture opens the device against the
 * shared test window before each test and releases it afterwards.
 */
#include "tests/support/sound_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/fault_injection.h"
#include "hosts/headless/headless.h"
#include "platform/win32/window.h"

namespace {

LRESULT CALLBACK_Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

HWND SoundTestWindow() {
    if (platform::MainWindow()) return platform::MainWindow();
    WNDCLASSA wc{};
    wc.lpfnWndProc = CALLBACK_Proc;
    wc.lpszClassName = "ZORVA";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "ZORVA", "ZORVA", WS_POPUP, 0, 0, 640, 480);
}

// The sink is attached only while the clock moves, so the file holds just this interval. It is
// detached before fclose so that the back end is not left with a closed file.
std::vector<int16_t> MixFor(uint32_t ms) {
    std::FILE* sink = std::tmpfile();
    if (!sink) {
        ADD_FAILURE() << "no temporary file";
        return {};
    }
    headless::SetAudioSink(sink);
    headless::AdvanceTicks(ms);
    headless::SetAudioSink(nullptr);
    // The write position after mixing is the size in bytes: 400 bytes give 200 samples, which are
    // 100 stereo frames.
    const long bytes = std::ftell(sink);
    std::rewind(sink);
    std::vector<int16_t> samples(static_cast<size_t>(bytes) / sizeof(int16_t));
    const size_t read = std::fread(samples.data(), sizeof(int16_t), samples.size(), sink);
    std::fclose(sink);
    EXPECT_EQ(read, samples.size());
    return samples;
}

// The caller owns the returned buffer and must release it; null means creation failed and the
// failure is already recorded.
IDirectSoundBuffer* MakeFilledBuffer(IDirectSound* device, uint16_t channels, uint16_t bits,
                                     uint32_t rate, const std::vector<uint8_t>& bytes) {
    // Bytes in one frame: 16-bit stereo gives 2 * 16 / 8 = 4, so 22050 Hz needs 88200 bytes a
    // second.
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, channels, rate, rate * blockAlign,
                              blockAlign,      bits,     0};
    DSBUFFERDESC desc{DSBUFFERDESC_SIZE, DSBCAPS_STATIC | DSBCAPS_CTRLDEFAULT,
                      static_cast<uint32_t>(bytes.size()), 0, &format};
    IDirectSoundBuffer* buffer = nullptr;
    if (device->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) {
        ADD_FAILURE() << "buffer not created";
        return nullptr;
    }
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    // Locking the whole buffer from offset 0 does not wrap, so the samples go into the first
    // region alone.
    EXPECT_EQ(buffer->Lock(0, desc.dwBufferBytes, &region1, &size1, &region2, &size2, 0), DS_OK);
    EXPECT_EQ(size1, desc.dwBufferBytes);
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(region1));
    buffer->Unlock(region1, size1, region2, size2);
    return buffer;
}

std::vector<uint8_t> ConstantPcm16(int16_t value, uint32_t frames) {
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < frames; ++i) {
        // Low byte first, as PCM stores it: -2 (0xFFFE) becomes FE, FF.
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    }
    return bytes;
}

double ChannelRms(const std::vector<int16_t>& stereo, int channel, size_t from, size_t to) {
    double sum = 0;
    size_t n = 0;
    // The second condition stops at the last whole frame, so `to` may lie past the end of the
    // capture.
    for (size_t i = from; i < to && 2 * i + 1 < stereo.size(); ++i, ++n) {
        const double v = stereo[2 * i + static_cast<size_t>(channel)];
        sum += v * v;
    }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

int ChannelPeak(const std::vector<int16_t>& stereo, int channel, size_t from, size_t to) {
    // Held as int because the magnitude of -32768 does not fit in int16_t.
    int peak = 0;
    for (size_t i = from; i < to && 2 * i + 1 < stereo.size(); ++i)
        peak = std::max(peak,
                        std::abs(static_cast<int>(stereo[2 * i + static_cast<size_t>(channel)])));
    return peak;
}

void SoundDeviceTest::SetUp() {
    headless::SetSoundDevice(true);
    ASSERT_EQ(DirectSoundCreate(nullptr, &device_, nullptr), DS_OK);
    ASSERT_EQ(device_->SetCooperativeLevel(SoundTestWindow(), DSSCL_NORMAL), DS_OK);
}

void SoundDeviceTest::TearDown() {
    platform::ClearFaults();
    // GoogleTest runs TearDown even after a failed assertion in SetUp, so there may be no device
    // here.
    if (device_) device_->Release();
    device_ = nullptr;
}
