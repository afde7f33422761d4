#pragma once
// The Windows host's last step, for the entry point (which sees only the
// game's own headers): gives back what the host took from the system.

namespace winhost {

void Shutdown();

}  // namespace winhost
