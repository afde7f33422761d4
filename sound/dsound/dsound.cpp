/*
 * Mixes the slots of sound buffers into one 16-bit stereo stream for the host. DirectSoundCreate
 * opens the output, after which the host's callbacks drive Mix, and TakeBack where frames are to
 * be mixed again. Adopt and Forget put buffers into the slots and take them out under an
 * AudioGuard, because the mixer walks the same slots. CreateSoundBuffer works only after
 * SetCooperativeLevel has succeeded. Release closes the output before the device goes.
 */
#include "sound/dsound/dsound.h"

#include <cstring>
#include <new>

#include "platform/host.h"
#include "platform/fault_injection.h"
#include "platform/game_taps.h"
#include "sound/dsound/audio_guard.h"

namespace {

IDirectSound* g_device = nullptr;

constexpr uint32_t kSecondaryFlags = DSBCAPS_STATIC | DSBCAPS_CTRLDEFAULT;
constexpr uint32_t kMinRate = 100;
constexpr uint32_t kMaxRate = 200000;
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFFu;

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct PcmFormat {
    uint16_t channels;
    uint16_t bytesPerSample;
    uint16_t blockAlign;
    uint32_t rate;
};

// Reads the head of a wave format (it may lie unaligned inside a resource)
// and accepts 8- or 16-bit PCM in one or two channels at any usable rate.
bool ReadPcmFormat(const WAVEFORMATEX* format, PcmFormat* out) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(format);
    const uint16_t tag = Read16(p);
    const uint16_t channels = Read16(p + 2);
    const uint32_t rate = Read32(p + 4);
    const uint16_t blockAlign = Read16(p + 12);
    if (tag != WAVE_FORMAT_PCM || (channels != 1 && channels != 2)) return false;
    // The sample width is derived, not read: a stereo block of 4 bytes gives 2 per sample, while
    // one of 3 does not divide and is refused.
    if (blockAlign % channels != 0) return false;
    const uint16_t bytesPerSample = static_cast<uint16_t>(blockAlign / channels);
    if (bytesPerSample != 1 && bytesPerSample != 2) return false;
    if (rate < kMinRate || rate > kMaxRate) return false;
    *out = PcmFormat{channels, bytesPerSample, blockAlign, rate};
    return true;
}

}  // namespace

IDirectSound::IDirectSound() = default;

IDirectSound::~IDirectSound() {
    for (IDirectSoundBuffer*& buffer : buffers_) {
        delete buffer;
        buffer = nullptr;
    }
    delete primary_;
}

HRESULT DirectSoundCreate(const void* device, IDirectSound** out, void* outer) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (device || outer) return DSERR_INVALIDPARAM;
    if (platform::FaultInjected(platform::Fault::DirectSoundCreate)) return DSERR_NODRIVER;
    if (g_device) return DSERR_ALLOCATED;
    IDirectSound* created = new (std::nothrow) IDirectSound();
    if (!created) return DSERR_OUTOFMEMORY;
    // Whether the machine has a sound device is read from outside: a
    // recording keeps it.
    const bool opened =
        host::OpenAudio(IDirectSound::kOutputRate, IDirectSound::MixCallback, created);
    platform::TapSoundDevice(opened);
    if (!opened) {
        delete created;
        return DSERR_NODRIVER;
    }
    created->KeepMarks(host::OfferAudioTakeBack(IDirectSound::TakeBackCallback));
    g_device = created;
    *out = created;
    return DS_OK;
}

// Runs from the AudioGuard constructor with the audio lock already held, so it must not take a
// guard itself: that guard would call it again without end.
void ForgetMixMarks() {
    if (g_device) g_device->ForgetMarks();
}

void LoseAllSoundBuffers() {
    if (g_device) g_device->LoseBuffers();
}

HRESULT IDirectSound::SetCooperativeLevel(HWND window, uint32_t level) {
    if (platform::FaultInjected(platform::Fault::SoundCooperativeLevel)) return DSERR_GENERIC;
    if (!window || level != DSSCL_NORMAL) return DSERR_INVALIDPARAM;
    cooperative_ = true;
    return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out,
                                        void* outer) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    // The size is compared with the 32-bit record's 20 and not with sizeof, which is 24 where
    // pointers take 8 bytes.
    if (!desc || outer || desc->dwSize != DSBUFFERDESC_SIZE) return DSERR_INVALIDPARAM;
    if (!cooperative_) return DSERR_PRIORITYLEVELNEEDED;

    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        if (desc->dwFlags != DSBCAPS_PRIMARYBUFFER || desc->dwBufferBytes != 0 || desc->lpwfxFormat)
            return DSERR_INVALIDPARAM;
        if (platform::FaultInjected(platform::Fault::CreatePrimaryBuffer)) return DSERR_GENERIC;
        if (primary_) {
            primary_->AddRef();
        } else {
            primary_ = new (std::nothrow) IDirectSoundBuffer(this, true, desc->dwFlags);
            if (!primary_) return DSERR_OUTOFMEMORY;
        }
        *out = primary_;
        return DS_OK;
    }

    // The flags must match exactly, 0x02 with 0x20, 0x40 and 0x80, so 0xE2; a buffer asking for
    // fewer controls is refused too.
    if (desc->dwFlags != kSecondaryFlags || !desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    PcmFormat format;
    if (!ReadPcmFormat(desc->lpwfxFormat, &format)) return DSERR_BADFORMAT;
    if (desc->dwBufferBytes < format.blockAlign || desc->dwBufferBytes > kMaxBufferBytes)
        return DSERR_INVALIDPARAM;
    if (platform::FaultInjected(platform::Fault::CreateSoundBuffer)) return DSERR_OUTOFMEMORY;

    IDirectSoundBuffer* buffer =
        IDirectSoundBuffer::MakeStatic(this, desc->dwFlags, format.channels, format.bytesPerSample,
                                       format.rate, desc->dwBufferBytes);
    if (!buffer) return DSERR_OUTOFMEMORY;
    // Adopt fails when all 32 slots are taken. The buffer is then in no slot, so the mixer has
    // never seen it and it can be deleted without the lock.
    if (!Adopt(buffer)) {
        delete buffer;
        return DSERR_OUTOFMEMORY;
    }
    *out = buffer;
    return DS_OK;
}

HRESULT IDirectSound::DuplicateSoundBuffer(IDirectSoundBuffer* source, IDirectSoundBuffer** out) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (!source || source->device_ != this) return DSERR_INVALIDPARAM;
    if (source->primary_) return DSERR_INVALIDCALL;
    if (platform::FaultInjected(platform::Fault::DuplicateSoundBuffer)) return DSERR_OUTOFMEMORY;
    // Same samples, format, pan and volume; its own position, and stopped.
    IDirectSoundBuffer* copy = source->MakeDuplicate();
    if (!copy) return DSERR_OUTOFMEMORY;
    if (!Adopt(copy)) {
        delete copy;
        return DSERR_OUTOFMEMORY;
    }
    *out = copy;
    return DS_OK;
}

uint32_t IDirectSound::AddRef() { return ++refs_; }

uint32_t IDirectSound::Release() {
    if (--refs_ != 0) return refs_;
    // No callback runs once the output is closed.
    host::CloseAudio();
    // Cleared before the delete so that ForgetMixMarks and LoseAllSoundBuffers cannot reach a
    // freed device.
    if (g_device == this) g_device = nullptr;
    delete this;
    return 0;
}

void IDirectSound::LoseBuffers() {
    AudioGuard guard;
    for (IDirectSoundBuffer* buffer : buffers_)
        if (buffer) buffer->Lose();
}

// Takes the first free slot. The slot number is also the voice number in the marks, so the guard's
// clearing of them matters here: otherwise TakeBack could give a new buffer the position of one
// that held the slot before.
bool IDirectSound::Adopt(IDirectSoundBuffer* buffer) {
    AudioGuard guard;
    for (IDirectSoundBuffer*& slot : buffers_) {
        if (!slot) {
            slot = buffer;
            return true;
        }
    }
    return false;
}

// Only the pointers are dropped; nothing is deleted here. The guard keeps the mixer from using the
// buffer while its slot is emptied.
void IDirectSound::Forget(IDirectSoundBuffer* buffer) {
    AudioGuard guard;
    if (primary_ == buffer) primary_ = nullptr;
    for (IDirectSoundBuffer*& slot : buffers_)
        if (slot == buffer) slot = nullptr;
}

void IDirectSound::MixCallback(void* user, int16_t* out, int frames) {
    static_cast<IDirectSound*>(user)->Mix(out, frames);
}

int IDirectSound::TakeBackCallback(void* user, int frames) {
    return static_cast<IDirectSound*>(user)->TakeBack(frames);
}

void IDirectSound::KeepMarks(bool keep) {
    keepMarks_ = keep;
    marks_.Clear();
}

// Notes the state before the frames at framesOut_ are produced, so it has to be called before
// voices, limiter or framesOut_ move on. A mark holds from at to sameTo: 500 silent frames at 1000
// give 1000 to 1500, and 300 more stretch it to 1800.
void IDirectSound::NoteMark(int sameFrames) {
    if (!keepMarks_) return;
    const uint64_t to = framesOut_ + static_cast<uint64_t>(sameFrames);
    // Silence after silence: the newest mark's state simply holds longer.
    if (sameFrames > 0 && marks_.Count() > 0) {
        auto& newest = marks_.At(marks_.Count() - 1);
        // Only a silent stretch that ends exactly here may grow. The mark of a mixed chunk starts
        // and ends on the same frame, and its voices have moved since.
        if (newest.sameTo == framesOut_ && newest.at != newest.sameTo) {
            newest.sameTo = to;
            return;
        }
    }
    auto& mark = marks_.Add();
    mark.at = framesOut_;
    mark.sameTo = to;
    mark.limiter = limiter_;
    for (int i = 0; i < kMaxBuffers; ++i) {
        const IDirectSoundBuffer* b = buffers_[i];
        mark.voices[i] = b ? VoiceMark{b->playing_, b->position_, b->gains_} : VoiceMark{};
    }
}

// Searches from the oldest mark for the first one reaching the target, then restores voices and
// limiter from it. With marks at 0, 256, 512 and 768 and 1024 frames out, taking back 600 aims at
// 424, lands on 512 and returns 512. A silent stretch can be entered anywhere: with 0 to 1000
// noted and 1000 out, taking back 300 lands on 700.
int IDirectSound::TakeBack(int frames) {
    if (!keepMarks_ || frames <= 0) return 0;
    // Capped at the frames already out, since the unsigned subtraction below would wrap otherwise.
    const uint64_t back = static_cast<uint64_t>(frames) < framesOut_ ? frames : framesOut_;
    const uint64_t target = framesOut_ - back;
    for (int i = 0; i < marks_.Count(); ++i) {
        auto& mark = marks_.At(i);
        if (mark.sameTo < target) continue;
        const uint64_t to = mark.at > target ? mark.at : target;
        if (to >= framesOut_) return 0;
        limiter_ = mark.limiter;
        for (int v = 0; v < kMaxBuffers; ++v) {
            IDirectSoundBuffer* b = buffers_[v];
            if (!b) continue;
            b->playing_ = mark.voices[v].playing;
            b->position_ = mark.voices[v].position;
            b->gains_ = mark.voices[v].gains;
        }
        const int taken = static_cast<int>(framesOut_ - to);
        framesOut_ = to;
        // This mark's state holds up to here and no further; later ones
        // belong to frames that will be mixed again.
        mark.sameTo = to;
        marks_.KeepBefore(i + 1);
        return taken;
    }
    return 0;
}

bool IDirectSound::AnyVoiceSounding() const {
    for (const IDirectSoundBuffer* buffer : buffers_)
        if (buffer && buffer->playing_ && !buffer->lost_ && !buffer->primary_) return true;
    return false;
}

void IDirectSound::Mix(int16_t* out, int frames) {
    // A null `out` moves the stream on without keeping it (the headless
    // host's long clock moves): voices and limiter run exactly as when the
    // frames are written, so what sounds afterwards is the same, and once
    // nothing sounds the rest of the stretch costs nothing.
    int16_t discarded[2 * kMixChunk];
    if (!out && !host::AudioHeard()) {
        // Nobody will ever hear this stream: the voices move on and end as
        // they would, and the limiter, whose state only shapes what is
        // heard, is left alone.
        for (IDirectSoundBuffer* buffer : buffers_)
            if (buffer) buffer->MoveOn(frames, kOutputRate);
        framesOut_ += static_cast<uint64_t>(frames);
        // No marks are noted on this path, so TakeBack returns 0 until a later Mix notes one.
        marks_.Clear();
        return;
    }
    while (frames > 0) {
        // Nothing sounds and the limiter has let out its last frame: the
        // rest is silence, written without mixing or limiting anything.
        if (limiter_.Idle() && !AnyVoiceSounding()) {
            NoteMark(frames);
            if (out) std::memset(out, 0, sizeof(int16_t) * 2 * static_cast<size_t>(frames));
            framesOut_ += static_cast<uint64_t>(frames);
            return;
        }
        // Short chunks fit the scratch arrays and bound the gap between marks: 600 frames go as
        // 256, 256 and 88.
        const int n = frames < kMixChunk ? frames : kMixChunk;
        NoteMark(0);
        std::memset(mix_, 0, sizeof(float) * 2 * static_cast<size_t>(n));
        for (IDirectSoundBuffer* buffer : buffers_)
            if (buffer) buffer->MixInto(mix_, n, kOutputRate);
        // The limiter gives frames out later than it takes them in, so chunks of silence keep
        // passing through after the last voice ends, until it is idle.
        limiter_.Process(mix_, out ? out : discarded, n);
        framesMixed_ += static_cast<uint64_t>(n);
        framesOut_ += static_cast<uint64_t>(n);
        if (out) out += 2 * n;
        frames -= n;
    }
}
