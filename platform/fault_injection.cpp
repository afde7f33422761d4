/*
 * Keeps one flag per fault, indexed by the enumeration's value, and a name table in the same order
 * that turns faults into text and back.
 */
#include "platform/fault_injection.h"

#include <cstring>

namespace platform {
namespace {

constexpr size_t kFaultCount = static_cast<size_t>(Fault::Count);

// In the order of the enumeration.
constexpr const char* kNames[] = {
    "DirectDrawCreate",      "SetCooperativeLevel", "SetDisplayMode",    "CreatePrimarySurface",
    "GetAttachedSurface",    "CreateCompatibleDC",  "LockResource",      "DirectSoundCreate",
    "SoundCooperativeLevel", "CreatePrimaryBuffer", "CreateSoundBuffer", "DuplicateSoundBuffer",
    "RestoreSoundBuffer",    "LockSoundBuffer",     "GlobalAlloc",       "acmMetrics",
};
// This checks only the number of names, 16 for values 0 to 15; two swapped names would still
// compile and make FaultByName return the wrong fault.
static_assert(sizeof kNames / sizeof kNames[0] == kFaultCount, "a name for every fault");

bool g_injected[kFaultCount] = {};

size_t IndexOf(Fault f) { return static_cast<size_t>(f); }

}  // namespace

bool FaultInjected(Fault operation) {
    // The range test comes first, so Fault::Count or a value cast from a larger number reads as
    // not injected instead of indexing past the array.
    return IndexOf(operation) < kFaultCount && g_injected[IndexOf(operation)];
}

void InjectFault(Fault operation) {
    if (IndexOf(operation) < kFaultCount) g_injected[IndexOf(operation)] = true;
}

void ClearFaults() {
    for (bool& f : g_injected) f = false;
}

const char* FaultName(Fault operation) {
    return IndexOf(operation) < kFaultCount ? kNames[IndexOf(operation)] : "";
}

bool FaultByName(const char* name, Fault* operation) {
    if (!name) return false;
    for (size_t i = 0; i < kFaultCount; ++i) {
        if (std::strcmp(kNames[i], name) != 0) continue;
        // A null `operation` just asks whether the name exists; when no name matches, the caller's
        // value stays untouched.
        if (operation) *operation = static_cast<Fault>(i);
        return true;
    }
    return false;
}

}  // namespace platform
