#pragma once
// The game's records as one JSON line each, for the headless driver's
// `state` and `objects` commands (a host reaches the state through
// app/program.h).

#include <cstdint>
#include <cstdio>

// The state: clock, flow, round counters, options, intro, pools, mouse, and
// `presents`, the frames the host has shown so far.
void PrintState(std::FILE* out, uint64_t presents);
// Every object in use, with its motion in full precision.
void PrintObjects(std::FILE* out);
