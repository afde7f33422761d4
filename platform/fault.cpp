/*
 * Keeps a small fixed table of operation names, searched by text comparison, that are to fail
 * until the table is cleared.
 */
#include "platform/fault.h"

#include <cstring>

namespace platform {
namespace {
constexpr int kMaxFaults = 16;
constexpr int kMaxName = 32;
char g_faults[kMaxFaults][kMaxName];
int g_faultCount = 0;
}  // namespace

bool FaultInjected(const char* operation) {
    for (int i = 0; i < g_faultCount; ++i)
        if (std::strcmp(g_faults[i], operation) == 0) return true;
    return false;
}

void InjectFault(const char* operation) {
    if (g_faultCount == kMaxFaults || FaultInjected(operation)) return;
    // strncpy writes no terminator when the name has 31 or more characters, so the next line sets
    // one.
    std::strncpy(g_faults[g_faultCount], operation, kMaxName - 1);
    g_faults[g_faultCount][kMaxName - 1] = '\0';
    ++g_faultCount;
}

void ClearFaults() { g_faultCount = 0; }

}  // namespace platform
