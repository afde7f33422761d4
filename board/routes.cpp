// The API's handlers and the board page: submitting a run, reading the
// board, one run and its recording.

#include <chrono>
#include <cstdlib>

#include "board/links.h"
#include "board/page.h"
#include "board/routes.h"
#include "board/submission.h"

namespace board {
namespace {

using nlohmann::json;

void SendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // Names are the game's own characters, but a stored text that is not
    // UTF-8 must still give valid JSON.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace) + "\n",
                    "application/json");
}

// A refusal a client may send again later says when.
void SendAnswer(httplib::Response& res, const Answer& answer, int retryAfter) {
    if (answer.status == 503 || answer.status == 429)
        res.set_header("Retry-After", std::to_string(retryAfter));
    SendJson(res, answer.status, answer.body);
}

// A whole number from the query within [low, high], or `fallback`.
int64_t QueryNumber(const httplib::Request& req, const char* key, int64_t fallback, int64_t low,
                    int64_t high) {
    if (!req.has_param(key)) return fallback;
    const std::string text = req.get_param_value(key);
    if (text.empty() || text.size() > 12) return fallback;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return fallback;
        value = value * 10 + (c - '0');
    }
    return value < low ? low : value > high ? high : value;
}

// The run's number from a route's (\d{1,18}): it always fits.
int64_t RunIdOf(const httplib::Request& req) { return std::stoll(req.matches[1]); }

bool AcceptedType(const std::string& contentType) {
    const std::string type = contentType.substr(0, contentType.find(';'));
    return type == "application/octet-stream" || type == "text/plain" ||
           type == "application/gzip" || type == "application/x-gzip";
}

enum class BodyRead { Whole, TooLarge, Late, Cut };

// The body, as long as it stays within kMaxRecordingBytes and arrives
// within `seconds`, however it trickles.
BodyRead ReadBody(const httplib::ContentReader& reader, int seconds, std::string* body) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool tooLarge = false;
    bool late = false;
    const bool whole = reader([&](const char* data, size_t length) {
        if (std::chrono::steady_clock::now() > deadline) {
            late = true;
            return false;
        }
        if (body->size() + length > kMaxRecordingBytes) {
            tooLarge = true;
            return false;
        }
        body->append(data, length);
        return true;
    });
    if (tooLarge) return BodyRead::TooLarge;
    if (late) return BodyRead::Late;
    return whole ? BodyRead::Whole : BodyRead::Cut;
}

// The deepest page `offset` reaches; deeper pages start after a key.
constexpr int64_t kMaxOffset = 10000;

}  // namespace

bool Routes::AllowRead(const httplib::Request& req, httplib::Response& res) {
    int retryAfter = 1;
    if (reads_.Allow(req.remote_addr, &retryAfter) == RateVerdict::Allowed) return true;
    res.set_header("Retry-After", std::to_string(retryAfter));
    SendJson(
        res, 429,
        json{{"error", "too many requests: at most " + std::to_string(options_.readsPerMinute) +
                           " a minute from one network"}});
    return false;
}

void Routes::SendUnavailable(httplib::Response& res) {
    res.set_header("Retry-After", std::to_string(store_.RetryAfterSeconds()));
    SendJson(res, 503, json{{"error", "the board's database cannot answer just now"}});
}

void Routes::SubmitRun(const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& reader) {
    int retryAfter = 1;
    switch (rate_.Allow(req.remote_addr, &retryAfter)) {
        case RateVerdict::TooMany:
            return SendAnswer(res,
                              Refuse(429, "too many submissions: at most " +
                                              std::to_string(options_.submissionsPerMinute) +
                                              " a minute from one network"),
                              retryAfter);
        case RateVerdict::Crowded:
            return SendAnswer(
                res, Refuse(429, "too many networks are submitting just now: try again later"),
                retryAfter);
        case RateVerdict::Allowed:
            break;
    }
    if (!AcceptedType(req.get_header_value("Content-Type")))
        return SendAnswer(res,
                          Refuse(415,
                                 "a recording is sent as application/octet-stream, "
                                 "text/plain or application/gzip"),
                          0);
    // A declared length over the limit is answered before a byte of the
    // body is read.
    const std::string declared = req.get_header_value("Content-Length");
    if (declared.size() > 9 ||
        (!declared.empty() && std::strtoull(declared.c_str(), nullptr, 10) > kMaxRecordingBytes))
        return SendAnswer(res, RefuseTooLarge(), 0);
    std::string body;
    switch (ReadBody(reader, options_.bodySeconds, &body)) {
        case BodyRead::TooLarge:
            return SendAnswer(res, RefuseTooLarge(), 0);
        case BodyRead::Late:
            return SendAnswer(
                res,
                Refuse(408, "too slow: the body took more than " +
                                std::to_string(options_.bodySeconds) + " s to arrive"),
                0);
        case BodyRead::Cut:
            return SendAnswer(res, Refuse(400, "the body did not arrive whole"), 0);
        case BodyRead::Whole:
            break;
    }
    const Answer answer = Submit(body, req.remote_addr, store_, verifier_);
    SendAnswer(res, answer, answer.status == 503 ? store_.RetryAfterSeconds() : 0);
}

void Routes::ListBoard(const httplib::Request& req, httplib::Response& res) {
    if (!AllowRead(req, res)) return;
    PageStart start;
    start.after = QueryNumber(req, "after", 0, 1, int64_t{1} << 62);
    start.offset = QueryNumber(req, "offset", 0, 0, int64_t{1} << 40);
    const int64_t limit = QueryNumber(req, "limit", 50, 1, 100);
    // A large offset would walk the board up to it on every request.
    if (start.offset > kMaxOffset)
        return SendJson(res, 400,
                        json{{"error", "offset is at most " + std::to_string(kMaxOffset) +
                                           ": page on with after=NEXT, the next of the page "
                                           "before"}});
    if (start.after > 0) start.offset = 0;
    BoardSlice slice;
    std::string problem;
    switch (store_.ReadBoard(start, limit, &slice, &problem)) {
        case Lookup::Unavailable:
            return SendUnavailable(res);
        case Lookup::Missing:
            return SendJson(res, 404, json{{"error", "no such entry to page after"}});
        case Lookup::Found:
            break;
    }
    json list = json::array();
    for (const Entry& e : slice.entries) list.push_back(EntryJson(e));
    json body{{"total", slice.total}, {"limit", limit}, {"entries", list}};
    if (start.after > 0)
        body["after"] = start.after;
    else
        body["offset"] = start.offset;
    body["next"] = slice.next ? json(slice.next) : json(nullptr);
    SendJson(res, 200, body);
}

void Routes::ShowRun(const httplib::Request& req, httplib::Response& res) {
    if (!AllowRead(req, res)) return;
    StoredRun run;
    switch (store_.FindRun(RunIdOf(req), &run)) {
        case Lookup::Unavailable:
            return SendUnavailable(res);
        case Lookup::Missing:
            return SendJson(res, 404, json{{"error", "no such run"}});
        case Lookup::Found:
            break;
    }
    json entries = json::array();
    for (const Entry& e : run.entries) entries.push_back(EntryJson(e));
    SendJson(res, 200,
             json{{"id", run.id},
                  {"hash", run.hash},
                  {"build", run.build},
                  {"date", run.date},
                  {"recording", RecordingLink(run.id)},
                  {"entries", entries}});
}

void Routes::SendRecording(const httplib::Request& req, httplib::Response& res) {
    if (!AllowRead(req, res)) return;
    std::string recording;
    const int64_t id = RunIdOf(req);
    switch (store_.FindRecording(id, &recording)) {
        case Lookup::Unavailable:
            return SendUnavailable(res);
        case Lookup::Missing:
            return SendJson(res, 404, json{{"error", "no such run"}});
        case Lookup::Found:
            break;
    }
    res.set_header("Content-Disposition",
                   "attachment; filename=\"zorva-run-" + std::to_string(id) + ".rec\"");
    res.set_content(recording, "application/octet-stream");
}

void Routes::ShowBoardPage(const httplib::Request& req, httplib::Response& res) {
    if (!AllowRead(req, res)) return;
    BoardSlice slice;
    std::string problem;
    if (store_.ReadBoard(PageStart(), 100, &slice, &problem) != Lookup::Found) {
        res.status = 503;
        res.set_header("Retry-After", std::to_string(store_.RetryAfterSeconds()));
        res.set_content("the board's database cannot answer just now\n", "text/plain");
        return;
    }
    res.set_content(BoardPage(slice.entries, slice.total, play_.loaded()),
                    "text/html; charset=utf-8");
}

// The API answers pages of any origin: a game page served elsewhere shows
// the board and submits to it. The board keeps no cookies or sessions, so a
// page of another origin can do nothing through it that any program without
// a browser cannot; its POST was possible before (a text/plain form post
// needs no preflight), and CORS only lets the page read the answer and send
// a recording as octet-stream or gzip. Submissions stay bounded by the rate
// per address and the proof.
void Routes::AnswerPreflight(const httplib::Request&, httplib::Response& res) {
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, POST");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
}

void Routes::AllowAnyOrigin(const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind("/api/", 0) == 0) res.set_header("Access-Control-Allow-Origin", "*");
}

}  // namespace board
