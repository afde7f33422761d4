#pragma once
// Operations of the drawing and sound layers that a test run can make fail
// (the headless driver's --fail). The game build never injects a fault. The
// list is typed, so a misspelt operation is a compile error, not a fault
// that silently never fires.

#include <cstddef>

namespace platform {

enum class Fault {
    // Display set-up and the drawing layer.
    DirectDrawCreate,
    SetCooperativeLevel,
    SetDisplayMode,
    CreatePrimarySurface,
    GetAttachedSurface,
    CreateCompatibleDC,
    LockResource,
    // Sound set-up and the sound layer.
    DirectSoundCreate,
    SoundCooperativeLevel,
    CreatePrimaryBuffer,
    CreateSoundBuffer,
    DuplicateSoundBuffer,
    RestoreSoundBuffer,
    LockSoundBuffer,
    GlobalAlloc,
    acmMetrics,
    Count
};

// True when the operation is to fail.
bool FaultInjected(Fault operation);
void InjectFault(Fault operation);
void ClearFaults();

// The operation's name as the driver's --fail takes it, and back; false
// for a name that is not on the list.
const char* FaultName(Fault operation);
bool FaultByName(const char* name, Fault* operation);

}  // namespace platform
