#include "board/rate_limit.h"

namespace board {
namespace {
constexpr size_t kAddresses = 100000;
}

bool RateLimit::Allow(const std::string& address) {
    if (perMinute_ <= 0) return true;
    const Clock::time_point now = Clock::now();
    const Clock::time_point minuteAgo = now - std::chrono::minutes(1);
    std::lock_guard<std::mutex> lock(mutex_);
    if (seen_.size() >= kAddresses) {
        // Forget the addresses whose minute has passed; if all are recent,
        // start afresh rather than grow without end.
        for (auto it = seen_.begin(); it != seen_.end();) {
            if (it->second.empty() || it->second.back() < minuteAgo)
                it = seen_.erase(it);
            else
                ++it;
        }
        if (seen_.size() >= kAddresses) seen_.clear();
    }
    std::deque<Clock::time_point>& times = seen_[address];
    while (!times.empty() && times.front() < minuteAgo) times.pop_front();
    if (static_cast<int>(times.size()) >= perMinute_) return false;
    times.push_back(now);
    return true;
}

}  // namespace board
