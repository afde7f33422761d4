#pragma once
// The table the build generates from assets/: one row per compiled-in file,
// ended by a row with a null name.

#include <cstdint>

#include "platform/win32/resources.h"

namespace platform {

struct EmbeddedResource {
    const char* name;
    ResourceType type;
    const uint8_t* begin;
    const uint8_t* end;
};

extern const EmbeddedResource kEmbeddedResources[];

// The table FindEmbeddedResource searches: kEmbeddedResources unless a
// fuzzing run put its own in place (null: back to kEmbeddedResources).
void UseEmbeddedTable(const EmbeddedResource* table);

}  // namespace platform
