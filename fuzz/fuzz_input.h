#pragma once
// What every fuzz target shares: a scratch folder as the current directory,
// and one input handed to the game either as a compiled-in resource or as a
// file of the same name, the two ways the game finds its pictures and sounds.

#include <cstddef>
#include <cstdint>

#include "platform/win32/resources.h"

namespace fuzz {

// Makes a fresh folder the current directory (once per process). The
// fuzzer's own arguments that name paths relative to the folder it was
// started in are made absolute first.
void EnterScratchFolder(int* argc, char*** argv);

// Writes the bytes to the file `name` of the current directory.
void WriteInputFile(const char* name, const uint8_t* data, size_t size);

// The input as the only compiled-in resource `name` (for a bitmap, the
// bytes of a whole .bmp file, as the assets are kept), until the next call.
void ServeAsResource(const char* name, platform::ResourceType type, const uint8_t* data,
                     size_t size);
// No compiled-in resources at all, and the input as the file `name`, read
// afresh by the next look-up.
void ServeAsFile(const char* name, const uint8_t* data, size_t size);

// A condition every input must keep; a broken one ends the run as a crash.
inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace fuzz
