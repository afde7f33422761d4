#pragma once
// What the sound tests share: the game's window (the device is bound to
// it), an open device per test, buffers filled with given samples, and the
// mixed output captured as virtual time moves on the headless back end.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/win32.h"
#include "sound/dsound/dsound.h"

// The window, created once per test program.
HWND SoundTestWindow();

// Moves the virtual clock by `ms` and returns what the open output mixed in
// that time, interleaved left and right.
std::vector<int16_t> MixFor(uint32_t ms);

// A static buffer in the given layout holding `bytes` as its samples.
IDirectSoundBuffer* MakeFilledBuffer(IDirectSound* device, uint16_t channels, uint16_t bits,
                                     uint32_t rate, const std::vector<uint8_t>& bytes);
// `frames` 16-bit mono samples of one constant value.
std::vector<uint8_t> ConstantPcm16(int16_t value, uint32_t frames);

// Root mean square and peak of one channel (0 left, 1 right) over frames
// [from, to) of interleaved stereo.
double ChannelRms(const std::vector<int16_t>& stereo, int channel, size_t from, size_t to);
int ChannelPeak(const std::vector<int16_t>& stereo, int channel, size_t from, size_t to);

// An open device at the normal level for each test; faults cleared after.
class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    IDirectSound* device_ = nullptr;
};
