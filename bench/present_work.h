#pragma once
// What the SDL presenter does on the CPU for one frame, up to what it hands
// to the display: the benchmarks time this without a window.

#include <cstdint>

#include "platform/host.h"

namespace bench {

// The presenter's work for one flipped frame with the GPU palette path: the
// changed rows of indices found and kept for the upload.
void PresenterWork(const uint8_t* pixels, int pitch, const host::Rgb palette[256]);
// The CPU conversion the presenter falls back to without a GPU palette path.
void CpuConversion(const uint8_t* pixels, int pitch, const host::Rgb palette[256]);

// Keeps the results from being optimised away.
extern int benchmark_sink;

}  // namespace bench
