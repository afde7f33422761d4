#pragma once
// Replay time per client address: each address has a bucket of processor
// seconds that its submissions' replays spend and that fills again over
// time, so a sender of costly recordings runs out of replay time while the
// board keeps proving everyone else's. A count of submissions alone let
// four cheap files a minute take a worker each for half a minute. Room for
// a bounded number of addresses; an address at its full bucket is the same
// as one never seen, and is forgotten first.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace board {

struct ReplayAllowance {
    bool allowed = false;
    int cpuSeconds = 0;         // the most the replay may use (its child's limit)
    double secondsUntil = 0.0;  // when not allowed: until the address may send again
};

class ReplayBudget {
public:
    // `seconds` is the bucket: what one address may spend at once; it fills
    // again by `seconds` every `refill`.
    ReplayBudget(double seconds, std::chrono::seconds refill)
        : seconds_(seconds), refill_(refill) {}

    // Whether a replay from `address` may start now (its bucket is not
    // empty), and the processor seconds it may use, taken from the bucket
    // until Spend: half of what is left, at least a second (the
    // child's limit counts whole seconds) and at most `cpuSeconds`. Replays
    // running side by side each take their share, so together they spend
    // at most the bucket and a second.
    ReplayAllowance Start(const std::string& address, int cpuSeconds);
    // The replay that Start allowed with `allowed` seconds used `seconds`:
    // the rest goes back into the bucket.
    void Spend(const std::string& address, int allowed, double seconds);

private:
    using Clock = std::chrono::steady_clock;
    struct Bucket {
        double seconds;
        Clock::time_point filled;  // when `seconds` was last brought up to date
        int inFlight;
    };
    void Refill(Bucket& b, Clock::time_point now) const;
    void MakeRoom(Clock::time_point now);

    double seconds_;
    std::chrono::seconds refill_;
    std::mutex mutex_;
    std::map<std::string, Bucket> buckets_;
};

}  // namespace board
