#pragma once
// Wave images: RIFF/WAVE files kept as resources, read in place. The
// results point into the image, which stays valid for the life of the
// process.

#include <cstddef>
#include <cstdint>

#include "sound/dsound/dsound_types.h"

// Finds the "fmt " and "data" chunks of a wave image of `imageSize` bytes.
// Each output is optional; given ones are cleared first. 1 on success, 0
// otherwise (the outputs may then hold partial results).
int32_t ParseWaveImage(const uint8_t* image, size_t imageSize, const WAVEFORMATEX** format,
                       const uint8_t** data, uint32_t* size);

// The wave resource `name` of this program (module must be null), parsed
// as above: compiled in, or else a file of that name.
int32_t FindWaveResource(const void* module, const char* name, const WAVEFORMATEX** format,
                         const uint8_t** data, uint32_t* size);
