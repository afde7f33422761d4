#include "hosts/sdl/test_clock.h"

#include <atomic>
#include <cstdlib>

namespace sdlhost {
namespace {

constexpr uint32_t kMaxRate = 16;
constexpr uint64_t kRefreshHz = 60;

std::atomic<uint64_t> g_framesRun{0};

// Digits only, 2 to kMaxRate; anything else keeps the machine's clock.
uint32_t ReadRate() {
    const char* text = std::getenv("ZORVA_TEST_CLOCK_RATE");
    if (!text || !*text) return 1;
    uint32_t rate = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return 1;
        rate = rate * 10 + static_cast<uint32_t>(*c - '0');
        if (rate > kMaxRate) return 1;
    }
    return rate >= 2 ? rate : 1;
}

}  // namespace

uint32_t TestClockRate() {
    static const uint32_t rate = ReadRate();
    return rate;
}

uint32_t TestClockMs(uint32_t machineMs) {
    if (TestClockRate() == 1) return machineMs;
    // The first reading, large as the machine's are, so that every game
    // clock still fires in the first frame.
    static const uint32_t startMs = machineMs;
    return startMs + static_cast<uint32_t>(g_framesRun.load() * 1000 / kRefreshHz);
}

void TestClockFrameRan() {
    if (TestClockRate() != 1) g_framesRun.fetch_add(1);
}

}  // namespace sdlhost
