#pragma once
// Blood drops that rain over the screens outside a round. Pure decoration,
// in a small pool of their own.

#include <cstdint>

constexpr int DROP_COUNT = 40;
constexpr double DROP_TIME_STEP = 0.2;

struct FallingDrop {
    double x;        // never changes while the drop falls
    double y;        // top row of the drop sprite
    double elapsed;  // fall time
    int32_t active;
};

struct DropPool {
    FallingDrop drops[DROP_COUNT];

    DropPool();

    // Starts at most one drop, at a random place at or above the top edge.
    void SpawnDrop();
    // One fall step for every falling drop.
    void UpdateDrops();

    int32_t FallingCount() const;
};
