#pragma once
// Proving recordings, each in a child process of its own
// (`zorva-headless --prove`): the game keeps program-wide records, so one
// replay per process, and a replay that crashes or hangs takes only its
// own submission with it. Each child is bounded in wall time, CPU time,
// memory, output and recorded frames; at most `workers` run at once. Each
// client address spends its own bucket of replay time
// (board/replay_budget.h), and a recording arriving while the same one is
// being proven is not replayed again: it waits for that proof and gets its
// verdict.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "board/replay_budget.h"

namespace board {

struct VerifyLimits {
    int wallSeconds = 30;
    int cpuSeconds = 20;
    uint64_t memoryBytes = uint64_t{1} << 30;
    size_t outputBytes = 1 << 20;
    // A whole game of ten rounds with its menus at 240 frames a second.
    uint32_t frames = 300000;
    // Each address's replay time: a bucket of this many processor seconds
    // (one replay at the processor limit), filled again every
    // `addressRefill`. A proof of the kept whole game costs about 0.13 s.
    double addressSeconds = 20.0;
    std::chrono::seconds addressRefill{600};
};

struct Verdict {
    enum class Kind {
        Proved,      // the replay ran to its end; `output` is the proof
        Different,   // the replay saved other files; `output` is the proof
        Refused,     // the recording was not read: `reason` names the line
        TooSlow,     // wall or CPU time ran out
        TooCostly,   // the recording asks more replay than its play time allows
        OverBudget,  // the address has spent its replay time; nothing was run
        Crashed,     // the child ended another way
        Failed,      // the board could not run a child
    };
    Kind kind = Kind::Failed;
    std::string output;  // standard output, within the limit
    std::string reason;
    double cpuSeconds = 0.0;  // the replay's processor time
};

class Verifier {
public:
    // `headless` is the path of zorva-headless. Each recording reaches its
    // child in memory, never under a name on disk.
    Verifier(std::string headless, int workers, VerifyLimits limits);
    struct Proving;
    // Held by the submission that replayed a recording until it has stored
    // (or refused) the run: identical recordings wait for it to go.
    class Hold {
    public:
        Hold() = default;
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        friend class Verifier;
        Verifier* verifier_ = nullptr;
        std::string key_;
        std::shared_ptr<Proving> proving_;
    };

    // `key` names the recording's bytes (their hash): a second Verify of
    // the same key while the first's `hold` lives waits for it and gets its
    // verdict without a replay of its own. `address` is the sender's, whose
    // replay time the replay spends.
    Verdict Verify(const std::string& recording, const std::string& key, const std::string& address,
                   Hold* hold);

    // How many children were started so far.
    uint64_t ReplaysStarted();

    struct Proving {
        bool done = false;  // the hold was let go
        Verdict verdict;
    };

private:
    void Release(const std::string& key, const std::shared_ptr<Proving>& proving);

    Verdict Replay(const std::string& recording, int cpuSeconds);
    // One replay of the recording open as `recordingFd`, within `cpuSeconds`.
    Verdict ProveInChild(int recordingFd, int cpuSeconds);

    std::string headless_;
    VerifyLimits limits_;
    ReplayBudget budget_;
    std::mutex mutex_;
    std::condition_variable workerFreed_;
    std::condition_variable proven_;
    int idle_;
    uint64_t started_ = 0;
    std::map<std::string, std::shared_ptr<Proving>> proving_;  // by key, while held
};

}  // namespace board
