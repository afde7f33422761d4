#pragma once
// A DirectSound buffer of our layer: either the device's primary buffer
// (the output itself; it only plays) or a static secondary buffer holding a
// whole sound in its own PCM format. Duplicates share the sample memory and
// keep their own play position, pan and volume.

#include <cstdint>

#include "sound/dsound/dsound_types.h"
#include "sound/dsound/resample.h"

class IDirectSound;

class IDirectSoundBuffer {
public:
    HRESULT GetStatus(uint32_t* status);
    // Starts playing from the current position; a one-shot buffer that
    // played to its end starts again from its beginning.
    HRESULT Play(uint32_t reserved, uint32_t priority, uint32_t flags);
    HRESULT Stop();
    HRESULT SetCurrentPosition(uint32_t bytes);
    // Gives a lost buffer its memory back; the samples must be written again.
    HRESULT Restore();
    // Write access to `bytes` bytes from `offset`, wrapping into a second
    // region at the buffer's end. The mixer waits until Unlock.
    HRESULT Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* size1, void** region2,
                 uint32_t* size2, uint32_t flags);
    HRESULT Unlock(void* region1, uint32_t size1, void* region2, uint32_t size2);
    HRESULT SetPan(int32_t pan);
    HRESULT SetVolume(int32_t volume);
    uint32_t AddRef();
    uint32_t Release();

    // For inspection: the current values, the play position in bytes.
    int32_t Pan() const { return pan_; }
    int32_t Volume() const { return volume_; }
    uint32_t PlayCursor() const;
    bool IsPrimary() const { return primary_; }

private:
    friend class IDirectSound;
    struct SampleMemory;
    IDirectSoundBuffer(IDirectSound* device, bool primary, uint32_t flags);
    ~IDirectSoundBuffer();
    // A stopped secondary buffer of `bytes` bytes of silence in the given
    // PCM layout, or null when memory runs out.
    static IDirectSoundBuffer* MakeStatic(IDirectSound* device, uint32_t flags, uint16_t channels,
                                          uint16_t bytesPerSample, uint32_t rate, uint32_t bytes);
    // A stopped voice over the same samples, with the same pan and volume.
    IDirectSoundBuffer* MakeDuplicate();

    // On the device's audio side, with the audio lock held.
    void MixInto(float* mix, int frames, uint32_t outputRate);
    // The same, for output nobody hears: only the position moves on.
    void MoveOn(int frames, uint32_t outputRate);
    void Lose();

    IDirectSound* device_;
    bool primary_;
    uint32_t flags_;
    uint32_t refs_ = 1;
    SampleMemory* memory_ = nullptr;
    PcmView pcm_{};
    uint32_t blockAlign_ = 0;
    uint32_t sampleRate_ = 0;

    bool playing_ = false;
    bool looping_ = false;
    bool lost_ = false;
    bool locked_ = false;
    SourcePosition position_ = 0;
    int32_t pan_ = DSBPAN_CENTER;
    int32_t volume_ = DSBVOLUME_MAX;
    GainGlide gains_{{1.0f, 1.0f}, {1.0f, 1.0f}, 0};
};

using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;
