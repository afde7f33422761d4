#pragma once
// Proving recordings, each in a child process of its own
// (`zorva-headless --prove`): the game keeps program-wide records, so one
// replay per process, and a replay that crashes or hangs takes only its
// own submission with it. Each child is bounded in wall time, CPU time,
// memory, output and recorded frames; at most `workers` run at once.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_set>

#include <sys/types.h>

namespace board {

struct VerifyLimits {
    int wallSeconds = 30;
    int cpuSeconds = 20;
    uint64_t memoryBytes = uint64_t{1} << 30;
    size_t outputBytes = 1 << 20;
    // A whole game of ten rounds with its menus at 240 frames a second.
    uint32_t frames = 300000;
};

struct Verdict {
    enum class Kind {
        Proved,     // the replay ran to its end; `output` is the proof
        Different,  // the replay saved other files; `output` is the proof
        Refused,    // the recording was not read: `reason` names the line
        TooSlow,    // wall or CPU time ran out
        Crashed,    // the child ended another way
        Failed,     // the board could not run a child
    };
    Kind kind = Kind::Failed;
    std::string output;  // standard output, within the limit
    std::string reason;
};

class Verifier {
public:
    // `headless` is the path of zorva-headless. Each recording reaches its
    // child in memory, never under a name on disk.
    Verifier(std::string headless, int workers, VerifyLimits limits);
    Verdict Verify(const std::string& recording);
    // Kills the replays in flight and refuses new ones (Failed), for the
    // board's stop: their submissions are answered, nothing is stored.
    void Stop();

private:
    // One replay of the recording open as `recordingFd`.
    Verdict ProveInChild(int recordingFd);

    std::string headless_;
    VerifyLimits limits_;
    std::mutex mutex_;
    std::condition_variable workerFreed_;
    int idle_;
    bool stopping_ = false;
    std::unordered_set<pid_t> children_;  // the replays running, under mutex_
};

}  // namespace board
