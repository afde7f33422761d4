#pragma once
// The resources compiled into the executable from assets/, found by name:
// the pictures "BMP1", "BMP2", "BMP3" and the icon "APP" as bitmaps, the
// sounds ("SHOTGUN", ...) as waves.

#include <cstddef>
#include <cstdint>

namespace platform {

enum class ResourceType { Bitmap, Wave };

struct ResourceBytes {
    const uint8_t* data;
    size_t size;
};

// A compiled-in resource. Bitmaps come as a device-independent bitmap
// without file header (info header, colour table, rows), waves as the whole
// RIFF image. False when no such resource is compiled in or it was hidden.
bool FindEmbeddedResource(const char* name, ResourceType type, ResourceBytes* out);

// Treats a compiled-in resource as absent (the headless driver's --without),
// so the game falls back to a file of that name.
void HideResource(const char* name);

// The fallback when a resource is not compiled in: the whole file of that
// name in the current directory. A file is read once; its bytes stay valid
// for the life of the process, like a compiled-in resource. False when the
// file cannot be opened or read, is empty, is not a regular file (a pipe of
// that name is never waited on), or is larger than maxSize.
bool FindFileResource(const char* name, size_t maxSize, ResourceBytes* out);

// Frees the files read so far, so that the next look-up reads them again.
// For test and fuzzing runs, once nothing holds their bytes any more.
void ForgetFileResources();

}  // namespace platform
