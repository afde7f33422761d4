#pragma once
// Sine and cosine of the whole-degree launch angles, read from one table
// made once with the C library of a Linux build (sim/trig_table.cpp, by
// tools/trig). Maths libraries round the last bit of sin and cos their own
// way at some angles, so a build that called its own would fly other arcs.

#include <cstdint>

constexpr int TRIG_TABLE_SIZE = 360;

struct TrigEntry {
    double sine;
    double cosine;
};

// Row d holds sin and cos of d / DEGREES_PER_RADIAN (sim/object_pool.h).
extern const TrigEntry TRIG_TABLE[TRIG_TABLE_SIZE];

// The row of a launch angle in whole degrees. Every caller draws 0..359;
// other angles are taken modulo 360 so that no value reads outside the table.
const TrigEntry& TrigOfDegrees(int32_t angleDegrees);
