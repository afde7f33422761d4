/*
 * Voices that play PCM from sample memory they may share. MakeStatic allocates and silences that
 * memory, Lock and Unlock let a caller fill it, and MakeDuplicate adds a further voice over the
 * same bytes. The control calls set the play state, position and target gains under the audio
 * lock; MixInto and MoveOn, called with that lock already held, carry the position and gains
 * forward and stop a one-shot voice at its end. A lost buffer refuses Play, Lock and
 * SetCurrentPosition until Restore succeeds.
 */
#include "sound/dsound/sound_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/host.h"
#include "platform/fault_injection.h"
#include "sound/dsound/audio_guard.h"
#include "sound/dsound/dsound.h"
#include "sound/dsound/pan_volume.h"

// The samples of one sound, shared by a buffer and its duplicates.
struct IDirectSoundBuffer::SampleMemory {
    uint8_t* bytes;
    uint32_t size;
    uint8_t silence;  // the byte value of a silent sample
    // Buffers pointing here; the one whose destructor brings this to 0 frees the bytes and the
    // record.
    uint32_t owners;
};

IDirectSoundBuffer::IDirectSoundBuffer(IDirectSound* device, bool primary, uint32_t flags)
    : device_(device), primary_(primary), flags_(flags) {}

IDirectSoundBuffer::~IDirectSoundBuffer() {
    if (memory_ && --memory_->owners == 0) {
        std::free(memory_->bytes);
        delete memory_;
    }
}

IDirectSoundBuffer* IDirectSoundBuffer::MakeStatic(IDirectSound* device, uint32_t flags,
                                                   uint16_t channels, uint16_t bytesPerSample,
                                                   uint32_t rate, uint32_t bytes) {
    IDirectSoundBuffer* buffer = new (std::nothrow) IDirectSoundBuffer(device, false, flags);
    SampleMemory* memory =
        new (std::nothrow) SampleMemory{static_cast<uint8_t*>(std::malloc(bytes)), bytes,
                                        static_cast<uint8_t>(bytesPerSample == 1 ? 0x80 : 0), 1};
    // The buffer has not been given the memory yet, so its destructor would not free it: each
    // piece is released by hand.
    if (!buffer || !memory || !memory->bytes) {
        if (memory) std::free(memory->bytes);
        delete memory;
        delete buffer;
        return nullptr;
    }
    std::memset(memory->bytes, memory->silence, memory->size);
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bytesPerSample);
    buffer->memory_ = memory;
    // The division drops an incomplete last frame: 1002 bytes of 16-bit stereo make 250 frames,
    // and the last 2 bytes are never played. The view keeps a raw pointer, so the sample block
    // must stay where it is while any voice uses it.
    buffer->pcm_ = PcmView{memory->bytes, bytes / blockAlign, channels, bytesPerSample};
    buffer->blockAlign_ = blockAlign;
    buffer->sampleRate_ = rate;
    return buffer;
}

IDirectSoundBuffer* IDirectSoundBuffer::MakeDuplicate() {
    IDirectSoundBuffer* copy = new (std::nothrow) IDirectSoundBuffer(device_, false, flags_);
    if (!copy) return nullptr;
    copy->memory_ = memory_;
    ++memory_->owners;
    copy->pcm_ = pcm_;
    copy->blockAlign_ = blockAlign_;
    copy->sampleRate_ = sampleRate_;
    copy->lost_ = lost_;
    copy->pan_ = pan_;
    copy->volume_ = volume_;
    // Takes the gains the source is heading for, not those of a glide in progress. Position and
    // play state keep their defaults: frame 0, stopped.
    copy->gains_.Set(gains_.target, false);
    return copy;
}

HRESULT IDirectSoundBuffer::GetStatus(uint32_t* status) {
    if (!status) return DSERR_INVALIDPARAM;
    AudioGuard guard;
    uint32_t s = 0;
    if (playing_) s |= DSBSTATUS_PLAYING;
    // Stop leaves looping_ set, so the flag counts only together with playing_.
    if (playing_ && looping_) s |= DSBSTATUS_LOOPING;
    if (lost_) s |= DSBSTATUS_BUFFERLOST;
    *status = s;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Play(uint32_t reserved, uint32_t priority, uint32_t flags) {
    if (reserved != 0 || priority != 0 || (flags & ~DSBPLAY_LOOPING) != 0)
        return DSERR_INVALIDPARAM;
    if (primary_ && (flags & DSBPLAY_LOOPING) == 0) return DSERR_INVALIDPARAM;
    if (lost_) return DSERR_BUFFERLOST;
    AudioGuard guard;
    // A voice that starts takes its gains at once; only a change while it
    // sounds glides.
    if (!playing_) gains_.Set(gains_.target, false);
    // The position is not touched: Play on a sounding voice does not rewind it, and Play after
    // Stop resumes where it stopped.
    playing_ = true;
    looping_ = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop() {
    AudioGuard guard;
    playing_ = false;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(uint32_t bytes) {
    if (primary_) return DSERR_INVALIDCALL;
    if (lost_) return DSERR_BUFFERLOST;
    if (bytes >= memory_->size) return DSERR_INVALIDPARAM;
    AudioGuard guard;
    // Rounds down to a whole frame, so channels and sample bytes stay aligned: byte 10 with 4-byte
    // frames gives frame 2, and PlayCursor then reports 8.
    position_ = static_cast<SourcePosition>(bytes / blockAlign_) << kPositionFractionBits;
    return DS_OK;
}

uint32_t IDirectSoundBuffer::PlayCursor() const {
    if (primary_) return 0;
    return static_cast<uint32_t>(position_ >> kPositionFractionBits) * blockAlign_;
}

HRESULT IDirectSoundBuffer::Restore() {
    if (primary_ || !lost_) return DS_OK;
    if (platform::FaultInjected(platform::Fault::RestoreSoundBuffer)) return DSERR_BUFFERLOST;
    AudioGuard guard;
    lost_ = false;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* size1,
                                 void** region2, uint32_t* size2, uint32_t flags) {
    if (primary_) return DSERR_INVALIDCALL;
    if (!region1 || !size1 || flags != 0) return DSERR_INVALIDPARAM;
    const uint32_t size = memory_->size;
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    // With size 1000, offset 900 and 300 bytes, the first region gets 100 and the second 200 from
    // the start of the memory. Comparing with size - offset avoids the overflow that offset +
    // bytes could have, and offset < size was checked above.
    const uint32_t first = bytes < size - offset ? bytes : size - offset;
    const uint32_t rest = bytes - first;
    if (rest != 0 && (!region2 || !size2)) return DSERR_INVALIDPARAM;
    if (lost_) return DSERR_BUFFERLOST;
    if (locked_) return DSERR_INVALIDCALL;
    if (platform::FaultInjected(platform::Fault::LockSoundBuffer)) return DSERR_GENERIC;
    *region1 = memory_->bytes + offset;
    *size1 = first;
    if (region2) *region2 = rest != 0 ? memory_->bytes : nullptr;
    if (size2) *size2 = rest;
    // The mixer reads the same memory: it waits until Unlock, so it never
    // plays half-written samples. Callers only copy in between.
    host::LockAudio();
    ForgetMixMarks();
    // The audio lock stays held past the return. All failures return before taking it, so only a
    // successful Lock needs an Unlock.
    locked_ = true;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void* region1, uint32_t size1, void* region2, uint32_t size2) {
    if (!locked_) return DSERR_INVALIDCALL;
    locked_ = false;
    host::UnlockAudio();
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetPan(int32_t pan) {
    if (primary_ || (flags_ & DSBCAPS_CTRLPAN) == 0) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    AudioGuard guard;
    pan_ = pan;
    // Each channel gain combines pan and volume, so a change to either recomputes both. A sounding
    // voice glides from its present gains over a fresh kGainGlideFrames; a stopped one jumps.
    gains_.Set(GainsForPanVolume(pan_, volume_), playing_);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(int32_t volume) {
    if (primary_ || (flags_ & DSBCAPS_CTRLVOLUME) == 0) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    AudioGuard guard;
    volume_ = volume;
    gains_.Set(GainsForPanVolume(pan_, volume_), playing_);
    return DS_OK;
}

uint32_t IDirectSoundBuffer::AddRef() { return ++refs_; }

uint32_t IDirectSoundBuffer::Release() {
    if (--refs_ != 0) return refs_;
    // The device is told while the pointer is still valid, before the object goes.
    device_->Forget(this);
    delete this;
    return 0;
}

void IDirectSoundBuffer::MixInto(float* mix, int frames, uint32_t outputRate) {
    if (primary_ || !playing_ || lost_) return;
    if (!ResampleInto(pcm_, looping_, StepForRates(sampleRate_, outputRate), &position_, &gains_,
                      mix, frames)) {
        // Played to its end: stopped, and the next Play starts over.
        playing_ = false;
        position_ = 0;
    }
}

// Must end a voice just as MixInto does, so that heard and unheard stretches leave the same state.
// At 22050 Hz into 44100 Hz the step is half a frame: 512 output frames move the position by 256.
void IDirectSoundBuffer::MoveOn(int frames, uint32_t outputRate) {
    if (primary_ || !playing_ || lost_) return;
    if (!AdvanceWithoutSound(pcm_, looping_, StepForRates(sampleRate_, outputRate), &position_,
                             &gains_, frames)) {
        playing_ = false;
        position_ = 0;
    }
}

// The wipe reaches the duplicates too, since they share the bytes, while lost_ marks this buffer
// alone. Position, pan and volume survive.
void IDirectSoundBuffer::Lose() {
    if (primary_) return;
    lost_ = true;
    playing_ = false;
    // The memory comes back empty: whoever restores must write it again.
    std::memset(memory_->bytes, memory_->silence, memory_->size);
}
