// The zorva executable's entry point on Windows: the game's own WinMain,
// then the host torn down before the process's exit handlers run. The
// system's headers stay out of this file: the game's WinMain is not the
// system's.

#include "app/win_main.h"
#include "platform/backend.h"
#include "platform/windows/host.h"

int main() {
    const int code = WinMain();
    // The audio thread calls into the game's mixer; it must stop before the
    // mixer's statics are destroyed.
    backend::CloseAudio();
    winhost::Shutdown();
    return code;
}
