#include "board/replay_budget.h"

#include <algorithm>
#include <cmath>

#include "board/rate_limit.h"

namespace board {
namespace {
// A replay starts only with this much left in the bucket.
constexpr double kLeastToStart = 0.1;
}  // namespace

void ReplayBudget::Refill(Bucket& b, Clock::time_point now) const {
    const double passed = std::chrono::duration<double>(now - b.filled).count();
    b.seconds = std::min(seconds_, b.seconds + passed * seconds_ / refill_.count());
    b.filled = now;
}

void ReplayBudget::MakeRoom(Clock::time_point now) {
    // Only networks whose bucket is full again are forgotten: they are as
    // if never seen. Forgetting one that has spent would give it a full
    // bucket again, so many networks arriving could reset any of them.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        Refill(it->second, now);
        if (it->second.inFlight == 0 && it->second.seconds >= seconds_)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

ReplayAllowance ReplayBudget::Start(const std::string& address, int cpuSeconds) {
    const Clock::time_point now = Clock::now();
    const std::string network = RateLimit::NetworkOf(address);
    std::lock_guard<std::mutex> lock(mutex_);
    ReplayAllowance a;
    if (buckets_.size() >= capacity_ && buckets_.find(network) == buckets_.end()) {
        MakeRoom(now);
        if (buckets_.size() >= capacity_) {
            // Every network held is spending: a newcomer waits until one
            // has filled its bucket again.
            a.secondsUntil = static_cast<double>(refill_.count());
            return a;
        }
    }
    auto [it, fresh] = buckets_.try_emplace(network, Bucket{seconds_, now, 0});
    Bucket& b = it->second;
    if (!fresh) Refill(b, now);
    if (b.seconds < kLeastToStart) {
        a.secondsUntil =
            (kLeastToStart - b.seconds) * static_cast<double>(refill_.count()) / seconds_;
        return a;
    }
    a.allowed = true;
    a.cpuSeconds = std::max(1, std::min(cpuSeconds, static_cast<int>(std::ceil(b.seconds / 2.0))));
    b.seconds -= a.cpuSeconds;
    ++b.inFlight;
    return a;
}

void ReplayBudget::Spend(const std::string& address, int allowed, double seconds) {
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = buckets_.find(RateLimit::NetworkOf(address));
    if (it == buckets_.end()) return;
    Refill(it->second, now);
    it->second.seconds = std::min(seconds_, it->second.seconds + allowed - seconds);
    if (it->second.inFlight > 0) --it->second.inFlight;
}

}  // namespace board
