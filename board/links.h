#pragma once
// The addresses the board's answers and page link to.

#include <cstdint>
#include <string>

namespace board {

// Where a run's recording is downloaded, as it was proven.
inline std::string RecordingLink(int64_t run) {
    return "/api/runs/" + std::to_string(run) + "/recording";
}

}  // namespace board
