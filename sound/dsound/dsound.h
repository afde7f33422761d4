#pragma once
// Our software DirectSound: one device on the host's default audio output.
// It owns the buffers made from it and mixes every playing one into the
// output stream on the back end's audio side. The game's calls hold the
// back end's audio lock only for as long as they change shared state.

#include <cstdint>

#include "platform/win32/win32.h"
#include "sound/dsound/dsound_types.h"
#include "sound/dsound/limiter.h"
#include "sound/dsound/mix_marks.h"
#include "sound/dsound/sound_buffer.h"

class IDirectSound {
public:
    HRESULT SetCooperativeLevel(HWND window, uint32_t level);
    // A primary buffer (no format, no size) or a static secondary buffer
    // in the wave's own PCM format: 8 or 16 bits, mono or stereo, any rate.
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer);
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* source, IDirectSoundBuffer** out);
    uint32_t AddRef();
    // Freeing the device frees every buffer it still owns and closes the
    // audio output.
    uint32_t Release();

    // Takes the memory of every secondary buffer away, as a device taken
    // over by another program would: they stop and report lost until
    // restored.
    void LoseBuffers();

    // Writes the next `frames` frames of the output stream: the back end's
    // audio side calls this through its callback, the benchmarks directly.
    // With a null `out` the frames are mixed and dropped; silence is
    // skipped at no cost. When the host says nothing is ever heard
    // (host::AudioHeard), a null `out` only moves the voices on.
    void Mix(int16_t* out, int frames);
    // Frames that went through the voices and the limiter, silence skipped
    // while nothing sounded not counted: the mixer's work so far. Voices
    // only moved on (nothing heard) are not counted.
    uint64_t FramesMixed() const { return framesMixed_; }

    // Taking back mixed frames (sound/dsound/mix_marks.h). While marks are
    // kept, Mix notes the mixer's state at least every kMixChunk frames.
    // TakeBack goes back over at most `frames` of the frames mixed last, to
    // the earliest noted state within them, and returns how many frames it
    // went back (0 when it cannot); the next Mix writes them again. Any call
    // that changes what plays forgets the marks, so a take-back never
    // undoes what the game did: it only moves the game's changes earlier.
    void KeepMarks(bool keep);
    int TakeBack(int frames);
    // Frames written since the device was made, less those taken back.
    uint64_t FramesOut() const { return framesOut_; }
    void ForgetMarks() { marks_.Clear(); }

    // The output stream: 44100 Hz, 16-bit stereo.
    static constexpr int kOutputRate = 44100;
    // At most this many buffers (the game makes 14).
    static constexpr int kMaxBuffers = 32;

private:
    friend HRESULT DirectSoundCreate(const void*, IDirectSound**, void*);
    friend class IDirectSoundBuffer;
    IDirectSound();
    ~IDirectSound();
    bool Adopt(IDirectSoundBuffer* buffer);
    void Forget(IDirectSoundBuffer* buffer);
    static void MixCallback(void* user, int16_t* out, int frames);
    static int TakeBackCallback(void* user, int frames);
    // Notes the state at the current frame, which holds for `sameFrames`
    // more frames (silence) or only here (0).
    void NoteMark(int sameFrames);
    bool AnyVoiceSounding() const;

    static constexpr int kMixChunk = 256;
    uint32_t refs_ = 1;
    uint64_t framesMixed_ = 0;
    bool cooperative_ = false;
    IDirectSoundBuffer* primary_ = nullptr;
    IDirectSoundBuffer* buffers_[kMaxBuffers] = {};
    Limiter limiter_{kOutputRate};
    float mix_[2 * kMixChunk] = {};
    // 16 marks reach back at least 16 mix chunks, 93 ms: beyond any queue
    // a host keeps ahead of its output.
    static constexpr int kMarks = 16;
    bool keepMarks_ = false;
    uint64_t framesOut_ = 0;
    MixMarks<kMaxBuffers, kOutputRate, kMarks> marks_;
};

using LPDIRECTSOUND = IDirectSound*;

// Creates the device on the default output. The device must be null (the
// default one) and so must the outer object. Fails when the host has no
// audio output or a device is already open.
HRESULT DirectSoundCreate(const void* device, IDirectSound** out, void* outer);

// Loses the buffers of the open device, if any.
void LoseAllSoundBuffers();
