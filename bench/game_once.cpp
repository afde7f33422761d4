/*
 * Sets the headless clock before InitApplication, on the first call only.
 */
#include "bench/game_once.h"

#include "app/startup.h"
#include "hosts/headless/headless.h"

void StartGameOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    headless::SetTicks(1000000);
    InitApplication(1);
}
