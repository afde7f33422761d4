#pragma once
// Requests per client network: a bucket per network that holds
// `perMinute` requests and fills again at `perMinute` a minute (a burst of
// that many, then one every 60 / perMinute seconds). A network is an IPv4
// /24 or an IPv6 /64, the least a client usually holds, so that taking
// more addresses of one's own network gives no more requests.
//
// The table is bounded and cannot be emptied from outside. A network is
// forgotten only when its bucket is full again (a minute after its last
// counted request), when forgetting it changes nothing; the table keeps
// them in the order of their last counted request, so the one to forget
// is found at once. When the table is full of networks that still count,
// a new network is refused (Crowded) until one of them may be forgotten:
// many addresses can keep newcomers out for as long as they keep sending,
// but never let a refused network in again before its time.

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

enum class RateVerdict { Allowed, TooMany, Crowded };

class RateLimit {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kNetworks = 100000;

    // perMinute 0: no limit.
    explicit RateLimit(int perMinute, size_t networks = kNetworks)
        : perMinute_(perMinute), capacity_(networks) {}

    // Allowed, and counted, when the address's network may make a request
    // now; else `retryAfter` (when given) says in how many seconds it may.
    RateVerdict Allow(const std::string& address, int* retryAfter = nullptr) {
        return Allow(address, Clock::now(), retryAfter);
    }
    RateVerdict Allow(const std::string& address, Clock::time_point now, int* retryAfter);

    // The key of the address's network: its first 3 bytes (IPv4, also an
    // IPv4 address mapped into IPv6) or 8 bytes (IPv6); an address that is
    // neither is its own key.
    static std::string NetworkOf(const std::string& address);

    size_t networks();

private:
    struct Bucket {
        double requests = 0;  // requests it holds now, up to perMinute_
        Clock::time_point counted;
        std::list<std::string>::iterator age;  // its place in byAge_
    };

    int perMinute_;
    size_t capacity_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    // Networks from the longest ago counted to the latest.
    std::list<std::string> byAge_;
};

}  // namespace board
