#pragma once
// The one Audio Compression Manager query the sound set-up makes: the
// largest format record any installed codec uses. ZORVA's sound layer has
// no codecs beyond plain PCM, so the answer is the size of a WAVEFORMATEX.

#include <cstdint>

using MMRESULT = uint32_t;
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

constexpr uint32_t ACM_METRIC_MAX_SIZE_FORMAT = 50;
// sizeof(WAVEFORMATEX) as the format records are laid out in files.
constexpr uint32_t PCM_FORMAT_RECORD_SIZE = 18;

// Writes the metric into the 32-bit `value`; only ACM_METRIC_MAX_SIZE_FORMAT
// over all codecs (no ACM object) is offered.
MMRESULT acmMetrics(const void* acmObject, uint32_t metric, void* value);
