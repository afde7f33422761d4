/*
 * Rations replay time by reserving first and settling afterwards. Start refills the address's
 * bucket, takes a share out of it and counts the replay as in flight; Spend must follow once with
 * the same address and allowance, to return what was not used. Both work under the mutex, which
 * Refill and MakeRoom expect to be held already.
 */
#include "board/replay_budget.h"

#include <algorithm>
#include <algorithm>
#include <cmath>

namespace board {
namespace {
constexpr size_t kAddresses = 100000;
}

void ReplayBudget::Refill(Bucket& b, Clock::time_point now) const {
    const double passed = std::chrono::duration<double>(now - b.filled).count();
    // With a bucket of 60 seconds and a refill of 600, ten seconds passed give back one.
    b.seconds = std::min(seconds_, b.seconds + passed * seconds_ / refill_.count());
    b.filled = now;
}

void ReplayBudget::MakeRoom(Clock::time_point now) {
    // Forget the addresses whose bucket is full again; if every one is
    // spending, start afresh with those in flight rather than grow without
    // end.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        Refill(it->second, now);
        // An address with a replay in flight stays even when full, because Spend still has to find
        // it.
        if (it->second.inFlight == 0 && it->second.seconds >= seconds_)
            it = buckets_.erase(it);
        else
            ++it;
    }
    if (buckets_.size() < kAddresses) return;
    for (auto it = buckets_.begin(); it != buckets_.end();)
        it = it->second.inFlight == 0 ? buckets_.erase(it) : std::next(it);
}

ReplayAllowance ReplayBudget::Start(const std::string& address, int cpuSeconds) {
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (buckets_.size() >= kAddresses && buckets_.find(address) == buckets_.end()) MakeRoom(now);
    auto [it, fresh] = buckets_.try_emplace(address, Bucket{seconds_, now, 0});
    Bucket& b = it->second;
    if (!fresh) Refill(b, now);
    ReplayAllowance a;
    // The bucket can be below zero, as a whole second is taken even from a fraction. At -0.5, with
    // 60 seconds per 600, the wait is 0.6 * 600 / 60 = 6 seconds.
    if (b.seconds <= 0.0) {
        // Until the bucket holds a tenth of a second again.
        a.secondsUntil = (0.1 - b.seconds) * static_cast<double>(refill_.count()) / seconds_;
        return a;
    }
    a.allowed = true;
    // With 5 seconds left and a limit of 10, successive replays get 3, 1 and 1.
    a.cpuSeconds = std::max(1, std::min(cpuSeconds, static_cast<int>(std::ceil(b.seconds / 2.0))));
    b.seconds -= a.cpuSeconds;
    ++b.inFlight;
    return a;
}

void ReplayBudget::Spend(const std::string& address, int allowed, double seconds) {
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = buckets_.find(address);
    if (it == buckets_.end()) return;
    Refill(it->second, now);
    // Allowed 3 and used 1.2 returns 1.8; use beyond the allowance is charged to the bucket.
    it->second.seconds = std::min(seconds_, it->second.seconds + allowed - seconds);
    if (it->second.inFlight > 0) --it->second.inFlight;
}

}  // namespace board
