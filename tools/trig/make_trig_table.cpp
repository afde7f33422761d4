// Writes sim/trig_table.cpp to standard output: sine and cosine of every
// whole-degree launch angle as this machine's C library computes them, in
// exact hexadecimal. Run once on Linux; the result is committed.
//   cmake --build build --target zorva_make_trig_table
//   build/tools/trig/zorva_make_trig_table > sim/trig_table.cpp

#include <cmath>
#include <cstdio>

#include "sim/object_pool.h"
#include "sim/trig.h"

int main() {
    std::printf(
        "// Made by tools/trig/make_trig_table.cpp with the C library of a Linux\n"
        "// build; do not edit. Row d: sin and cos of d / DEGREES_PER_RADIAN.\n\n"
        "#include \"sim/trig.h\"\n\n"
        "const TrigEntry TRIG_TABLE[TRIG_TABLE_SIZE] = {\n");
    for (int d = 0; d < TRIG_TABLE_SIZE; ++d) {
        // volatile: the compiler must not fold sin and cos with its own
        // arithmetic; the table holds what the C library returns.
        volatile double radians = d / DEGREES_PER_RADIAN;
        std::printf("    {%a, %a},  // %d\n", std::sin(radians), std::cos(radians), d);
    }
    std::printf("};\n");
    return 0;
}
