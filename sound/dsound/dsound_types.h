#pragma once
// The records, flags and status values of our DirectSound layer. The values
// the game passes or tests keep the numbers it was written against; the
// failure codes are this layer's own.

#include <cstdint>

#include "platform/win32/hresult.h"

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_INVALIDPARAM = MakeStatus(0x80070057u);
constexpr HRESULT DSERR_OUTOFMEMORY = MakeStatus(0x8007000Eu);
constexpr HRESULT DSERR_NODRIVER = MakeStatus(0x88780078u);
constexpr HRESULT DSERR_ALLOCATED = MakeStatus(0x8878000Au);
constexpr HRESULT DSERR_BADFORMAT = MakeStatus(0x88780064u);
constexpr HRESULT DSERR_BUFFERLOST = MakeStatus(0x88780096u);
constexpr HRESULT DSERR_CONTROLUNAVAIL = MakeStatus(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = MakeStatus(0x88780032u);
constexpr HRESULT DSERR_PRIORITYLEVELNEEDED = MakeStatus(0x88780046u);

// Cooperative level: the game asks for the shared one only.
constexpr uint32_t DSSCL_NORMAL = 1;

// Buffer capabilities.
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x01;
constexpr uint32_t DSBCAPS_STATIC = 0x02;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_CTRLDEFAULT =
    DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// Play, status and lock flags.
constexpr uint32_t DSBPLAY_LOOPING = 1;
constexpr uint32_t DSBSTATUS_PLAYING = 1;
constexpr uint32_t DSBSTATUS_BUFFERLOST = 2;
constexpr uint32_t DSBSTATUS_LOOPING = 4;

// Pan and volume in hundredths of a decibel.
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_CENTER = 0;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// A wave format as it lies in a "fmt " chunk, little-endian and unaligned.
// Only the first 14 bytes (up to nBlockAlign) are sure to be there, so the
// layer reads no further: the sample width follows from the block size.
struct WAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};
constexpr uint32_t WAVE_FORMAT_HEAD_SIZE = 14;

struct DSBUFFERDESC {
    uint32_t dwSize;
    uint32_t dwFlags;
    uint32_t dwBufferBytes;
    uint32_t dwReserved;
    const WAVEFORMATEX* lpwfxFormat;
};
// The size the game writes into dwSize: that of the 32-bit record.
constexpr uint32_t DSBUFFERDESC_SIZE = 20;
