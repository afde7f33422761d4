#pragma once
// Operations of the drawing and sound layers that a test run can make fail
// (the headless driver's --fail). The game build never injects a fault.

namespace platform {

// True when `operation` (for example "SetDisplayMode") is to fail.
bool FaultInjected(const char* operation);
void InjectFault(const char* operation);
void ClearFaults();

}  // namespace platform
