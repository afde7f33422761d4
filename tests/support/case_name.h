#pragma once
// Pieces of readable names for the cases of parameterised suites (GoogleTest
// allows letters, digits and '_' only): -960 reads "Minus960".

#include <string>

inline std::string CaseNumber(long long value) {
    return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
}
