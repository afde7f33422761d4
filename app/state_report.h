#pragma once
// The game's records as one JSON line each, for the headless driver's
// `state` and `objects` commands; and, for a host's own controls around the
// picture, where the game's flow stands.

#include <cstdint>
#include <cstdio>

// The state: clock, flow, round counters, options, intro, pools, mouse, and
// `presents`, the frames the host has shown so far.
void PrintState(std::FILE* out, uint64_t presents);
// Every object in use, with its motion in full precision.
void PrintObjects(std::FILE* out);

// Where the game's flow stands, as a host's controls around the picture need
// it: a round keeps the screen awake, a waiting name opens a keyboard. Read
// only; nothing of the game changes.
enum class FlowReport { Other, Round, NameEntry };
FlowReport ReportFlow();
