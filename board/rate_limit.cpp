/*
 * Decides whether a network may make a request now. Allow turns the address into a network key,
 * finds or creates its bucket, works out the refill since the last counted request and takes one
 * request from it. The map and the age list change together under one mutex: each bucket has one
 * list node, moved to the end when a request is counted.
 */
#include "board/rate_limit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>

namespace board {

std::string RateLimit::NetworkOf(const std::string& address) {
    unsigned char bytes[16];
    // The leading character keeps IPv4, IPv6 and unparsed keys apart. The lengths are explicit
    // because the raw bytes may contain zeros.
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1)
        return std::string("4") + std::string(reinterpret_cast<char*>(bytes), 3);
    if (inet_pton(AF_INET6, address.c_str(), bytes) == 1) {
        static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::equal(kMapped, kMapped + 12, bytes))
            return std::string("4") + std::string(reinterpret_cast<char*>(bytes + 12), 3);
        return std::string("6") + std::string(reinterpret_cast<char*>(bytes), 8);
    }
    return "?" + address;
}

RateVerdict RateLimit::Allow(const std::string& address, Clock::time_point now, int* retryAfter) {
    // Also keeps perSecond, a divisor below, from being zero.
    if (perMinute_ <= 0) return RateVerdict::Allowed;
    const std::string network = NetworkOf(address);
    const double perSecond = perMinute_ / 60.0;
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = buckets_.find(network);
    if (found == buckets_.end()) {
        // Room is made only by forgetting networks whose bucket is full
        // again: they are as if never seen.
        while (buckets_.size() >= capacity_ && !byAge_.empty() &&
               now - buckets_[byAge_.front()].counted >= std::chrono::minutes(1)) {
            // The map entry goes first, since its key is read from the list node.
            buckets_.erase(byAge_.front());
            byAge_.pop_front();
        }
        if (buckets_.size() >= capacity_) {
            if (retryAfter) {
                const auto left =
                    std::chrono::minutes(1) - (now - buckets_[byAge_.front()].counted);
                *retryAfter = static_cast<int>(
                    std::max<int64_t>(1, std::chrono::ceil<std::chrono::seconds>(left).count()));
            }
            return RateVerdict::Crowded;
        }
        Bucket fresh;
        fresh.requests = perMinute_;
        fresh.counted = now;
        fresh.age = byAge_.insert(byAge_.end(), network);
        found = buckets_.emplace(network, fresh).first;
    }
    Bucket& b = found->second;
    const double elapsed = std::chrono::duration<double>(now - b.counted).count();
    const double requests =
        std::min<double>(perMinute_, b.requests + std::max(0.0, elapsed) * perSecond);
    // A refusal stores nothing, so retrying does not postpone the refill. At 15 a minute, an empty
    // bucket holds 0.25 after one second, and the wait is 0.75 / 0.25 = 3 seconds.
    if (requests < 1) {
        if (retryAfter)
            *retryAfter = std::max(1, static_cast<int>(std::ceil((1 - requests) / perSecond)));
        return RateVerdict::TooMany;
    }
    b.requests = requests - 1;
    b.counted = now;
    // Moves the node without copying it, so the iterator in b.age stays valid.
    byAge_.splice(byAge_.end(), byAge_, b.age);
    return RateVerdict::Allowed;
}

size_t RateLimit::networks() {
    std::lock_guard<std::mutex> lock(mutex_);
    return buckets_.size();
}

}  // namespace board
