/*
 * Builds sound effects from wave data that stays in the resource, and plays them.
 * CreateSoundObject fills the first buffer and duplicates it for the others. PlaySoundObject gets
 * its voice from PickPlaybackBuffer, which moves currentBuffer on round the ring when the current
 * one still sounds. The object keeps the data pointer, so a lost buffer can be filled again
 * without another lookup.
 */
#include "sound/sound_object.h"

#include <cstdlib>
#include <cstring>

#include "sound/wave_image.h"

LPDIRECTSOUNDBUFFER CreateWaveBuffer(LPDIRECTSOUND device, const char* name) {
    DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    const uint8_t* data = nullptr;
    // The lookup writes the format and byte count straight into desc, so the buffer is as long as
    // the data copied into it.
    if (!FindWaveResource(nullptr, name, &desc.lpwfxFormat, &data, &desc.dwBufferBytes))
        return nullptr;
    desc.dwSize = DSBUFFERDESC_SIZE;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLDEFAULT;
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    if (!device || device->CreateSoundBuffer(&desc, &buffer, nullptr) < 0) return nullptr;
    if (!CopyWaveData(buffer, data, desc.dwBufferBytes)) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

int32_t CopyWaveData(LPDIRECTSOUNDBUFFER buffer, const uint8_t* data, uint32_t count) {
    if (!buffer || !data || count == 0) return 0;
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    // Lock refuses a count larger than the buffer, which ends here as 0. Once it succeeds the
    // mixer waits, so only the copies stand before Unlock.
    if (buffer->Lock(0, count, &region1, &size1, &region2, &size2, 0) < 0) return 0;
    std::memcpy(region1, data, size1);
    if (size2 != 0) std::memcpy(region2, data + size1, size2);
    buffer->Unlock(region1, size1, region2, size2);
    return 1;
}

int32_t RefillWaveBuffer(LPDIRECTSOUNDBUFFER buffer, const char* name) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // The lookup comes before Restore, so a missing resource leaves the buffer marked lost instead
    // of restored but silent.
    if (!FindWaveResource(nullptr, name, nullptr, &data, &size)) return 0;
    if (!buffer || buffer->Restore() < 0) return 0;
    return CopyWaveData(buffer, data, size);
}

SoundObject* CreateSoundObject(LPDIRECTSOUND device, const char* name, int32_t count) {
    const WAVEFORMATEX* format = nullptr;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!FindWaveResource(nullptr, name, &format, &data, &size)) return nullptr;
    if (count < 1) count = 1;

    // One zero-filled block: the record, then its buffer pointers.
    const size_t bytes =
        sizeof(SoundObject) + sizeof(LPDIRECTSOUNDBUFFER) * static_cast<size_t>(count);
    // The zeros matter: currentBuffer starts at 0, and entries not yet filled are null, which
    // DestroySoundObject skips.
    void* block = std::calloc(1, bytes);
    if (!block) return nullptr;
    SoundObject* object = static_cast<SoundObject*>(block);
    object->buffers = reinterpret_cast<LPDIRECTSOUNDBUFFER*>(object + 1);
    object->bufferCount = count;
    object->waveData = data;
    object->waveSize = size;

    // This may be null. A one-buffer object is still returned then, and PickPlaybackBuffer answers
    // null for it.
    object->buffers[0] = CreateWaveBuffer(device, name);
    for (int32_t i = 1; i < count; ++i) {
        LPDIRECTSOUNDBUFFER copy = nullptr;
        if (!object->buffers[0] || device->DuplicateSoundBuffer(object->buffers[0], &copy) < 0) {
            // When duplication fails, the entry gets a buffer with its own copy of the samples
            // instead.
            copy = CreateWaveBuffer(device, name);
            if (!copy) {
                DestroySoundObject(object);
                return nullptr;
            }
        }
        object->buffers[i] = copy;
    }
    return object;
}

void DestroySoundObject(SoundObject* object) {
    if (!object) return;
    for (int32_t i = 0; i < object->bufferCount; ++i) {
        if (object->buffers[i]) {
            object->buffers[i]->Release();
            object->buffers[i] = nullptr;
        }
    }
    std::free(object);
}

LPDIRECTSOUNDBUFFER PickPlaybackBuffer(SoundObject* object) {
    if (!object) return nullptr;
    LPDIRECTSOUNDBUFFER buffer = object->buffers[object->currentBuffer];
    if (!buffer) return nullptr;
    uint32_t status = 0;
    // A status that cannot be read counts as idle and not lost.
    if (buffer->GetStatus(&status) < 0) status = 0;

    if (status & DSBSTATUS_PLAYING) {
        // The request is dropped and the running sound goes on.
        if (object->bufferCount <= 1) return nullptr;
        object->currentBuffer += 1;
        // With three buffers the index goes 0, 1, 2 and back to 0.
        if (object->currentBuffer >= object->bufferCount) object->currentBuffer = 0;
        buffer = object->buffers[object->currentBuffer];
        uint32_t next = 0;
        if (buffer && buffer->GetStatus(&next) >= 0) {
            // The lost check below must judge the buffer now picked, not the one that was busy.
            status = next;
            if (status & DSBSTATUS_PLAYING) {
                buffer->Stop();
                // Stop keeps the position, so without this the new play would start in the middle
                // of the sound.
                buffer->SetCurrentPosition(0);
            }
        }
    }

    if (buffer && (status & DSBSTATUS_BUFFERLOST)) {
        // Restore must come first, because Lock inside CopyWaveData refuses a lost buffer.
        if (buffer->Restore() < 0) return nullptr;
        if (!CopyWaveData(buffer, object->waveData, object->waveSize)) return nullptr;
    }
    return buffer;
}

int32_t PlaySoundObject(SoundObject* object, uint32_t flags) {
    if (!object) return 0;
    // Checked before picking, since picking can already cut off a voice.
    if ((flags & DSBPLAY_LOOPING) && object->bufferCount != 1) return 0;
    LPDIRECTSOUNDBUFFER buffer = PickPlaybackBuffer(object);
    if (!buffer) return 0;
    return buffer->Play(0, 0, flags) >= 0 ? 1 : 0;
}

int32_t StopSoundObject(SoundObject* object) {
    if (!object) return 0;
    for (int32_t i = 0; i < object->bufferCount; ++i) {
        if (!object->buffers[i]) continue;
        object->buffers[i]->Stop();
        // A lost buffer refuses the rewind; that answer is ignored and the result is still 1.
        object->buffers[i]->SetCurrentPosition(0);
    }
    return 1;
}
