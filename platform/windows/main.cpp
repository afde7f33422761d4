// The Windows host's entry point: the game's start, its turns in the
// blocking loop and its shutdown, then what the host took from the system
// given back.

#include "app/program.h"
#include "platform/windows/win_host.h"

int main() {
    if (program::Start()) program::RunBlocking();
    const int code = program::Shutdown();
    winhost::Shutdown();
    return code;
}
