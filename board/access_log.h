#pragma once
// One line per request, for an operator: when, from where, what was asked,
// the answer's status and size, and how long it took. What a request sends
// (its method and target) is cut to a bounded length and every control
// character, quote, backslash and byte beyond ASCII is written as \xHH, so
// a request can neither break a line nor forge one.

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace board {

struct AccessRecord {
    std::timespec when{};  // the time the answer went out (CLOCK_REALTIME)
    std::string client;    // the peer's address
    std::string method;
    std::string target;  // the path and the query as the request sent them
    int status = 0;
    uint64_t bytes = 0;  // the answer's body
    double seconds = 0;  // from the request's routing to its answer
};

// The most of a request's target and method a line keeps, before escaping.
constexpr size_t kMaxLoggedTarget = 256;
constexpr size_t kMaxLoggedMethod = 16;

// `text` cut to `limit` bytes ("..." marks a cut) with the bytes a line
// must not hold escaped.
std::string LoggedText(const std::string& text, size_t limit);

// 2027-01-04T09:13:52.123Z 127.0.0.1 "GET /api/board?limit=5" 200 812 0.0031
std::string FormatAccessLine(const AccessRecord& record);

class AccessLog {
public:
    // Standard error; Open names a file to append to instead.
    AccessLog() = default;
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;
    bool Open(const std::string& file, std::string* error);
    // Whole lines from any thread; each is flushed as it is written.
    void Write(const AccessRecord& record);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

}  // namespace board
