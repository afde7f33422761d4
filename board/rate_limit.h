#pragma once
// Submissions per client address and minute: a sliding minute, and room
// for a bounded number of addresses (the oldest are forgotten first).

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace board {

class RateLimit {
public:
    explicit RateLimit(int perMinute) : perMinute_(perMinute) {}
    // True, and counted, when the address may submit now.
    bool Allow(const std::string& address);

private:
    using Clock = std::chrono::steady_clock;
    int perMinute_;
    std::mutex mutex_;
    std::map<std::string, std::deque<Clock::time_point>> seen_;
};

}  // namespace board
