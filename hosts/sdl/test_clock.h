#pragma once
// A clock for tests that play whole games where the pace is not what they
// test. ZORVA_TEST_CLOCK_RATE=N (a whole number from 2 to 16) moves the
// host's clock on by a refresh of a 60 Hz display with each frame the game
// runs, and lets the frame loop wait only the Nth part of a refresh between
// frames: the game runs up to N times faster than on the machine's clock,
// and each frame sees the time a frame takes at 60 Hz however busy the
// machine is. Unset, or any other value, and the host's clock is the
// machine's. The game sees a clock as ever: what it records replays as any
// other game.

#include <cstdint>

namespace sdlhost {

// How many times faster than the machine's the frame loop may run: 1 unless
// the environment asks for the test clock.
uint32_t TestClockRate();

// The host's milliseconds for the machine's `machineMs`: that reading
// itself, or on the test clock the first reading moved on by the frames
// run since.
uint32_t TestClockMs(uint32_t machineMs);

// Called once after each frame the game ran.
void TestClockFrameRan();

}  // namespace sdlhost
