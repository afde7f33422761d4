#pragma once
// The driver's --audio-out file read back: 16-bit stereo frames at the
// rate its header gives, and the frame at a virtual time of the run.

#include <cstdint>
#include <string>
#include <vector>

struct CapturedAudio {
    bool valid = false;
    uint32_t rate = 0;
    std::vector<int16_t> stereo;  // interleaved left, right

    size_t Frames() const { return stereo.size() / 2; }
    // The frame mixed at a tick, for a run that started at the driver's
    // default start tick.
    size_t FrameAt(long long tick) const;
    // The first frame from `from` on where either channel is not silent;
    // Frames() when there is none.
    size_t FirstSound(size_t from) const;
    // One past the last frame before `to` that is not silent.
    size_t LastSoundBefore(size_t to) const;
};

// Reads a 44-byte-header PCM WAV file as the driver writes it.
CapturedAudio ReadCapturedAudio(const std::string& path);
