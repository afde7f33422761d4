// The API's handlers and the board page: submitting a run, reading the
// board, one run and its recording.

#include "board/gunzip.h"
#include "board/links.h"
#include "board/metrics.h"
#include "board/page.h"
#include "board/routes.h"
#include "board/submission.h"

namespace board {
namespace {

using nlohmann::json;

void SendJson(Response& res, int status, const json& body) {
    res.status = status;
    // Names are the game's own characters, but a stored text that is not
    // UTF-8 must still give valid JSON.
    res.SetContent(body.dump(-1, ' ', false, json::error_handler_t::replace) + "\n",
                   "application/json");
}

// A refusal a client may send again later says when; every refusal is
// counted by its reason.
void SendAnswer(Response& res, const Answer& answer, int retryAfter) {
    if (answer.status != 201)
        BoardMetrics().CountRefusal(
            RefusalReasonOf(answer.status, answer.body.value("reason", std::string())));
    if (answer.status == 503 || answer.status == 429)
        res.SetHeader("Retry-After", std::to_string(retryAfter));
    SendJson(res, answer.status, answer.body);
}

// A whole number from the query within [low, high], or `fallback`.
int64_t QueryNumber(const Request& req, const char* key, int64_t fallback, int64_t low,
                    int64_t high) {
    if (!req.HasParam(key)) return fallback;
    const std::string text = req.Param(key);
    if (text.empty() || text.size() > 12) return fallback;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return fallback;
        value = value * 10 + (c - '0');
    }
    return value < low ? low : value > high ? high : value;
}

// The run's number from a route's {id}: at most 18 digits, so it fits.
int64_t RunIdOf(const Request& req) { return std::stoll(req.parts.at(0)); }

bool AcceptedType(const std::string& contentType) {
    const std::string type = MediaType(contentType);
    return type == "application/octet-stream" || type == "text/plain" ||
           type == "application/gzip" || type == "application/x-gzip";
}

enum class Coding { Identity, Gzip, Unknown };

// The body's Content-Encoding: none, gzip, or one the board cannot undo.
Coding CodingOf(const Request& req) {
    if (req.HeaderCount("Content-Encoding") > 1) return Coding::Unknown;
    const std::string coding = MediaType(req.Header("Content-Encoding"));
    if (coding.empty() || coding == "identity") return Coding::Identity;
    if (coding == "gzip" || coding == "x-gzip") return Coding::Gzip;
    return Coding::Unknown;
}

// The deepest page `offset` reaches; deeper pages start after a key.
constexpr int64_t kMaxOffset = 10000;

}  // namespace

bool Routes::AllowRead(const Request& req, Response& res) {
    int retryAfter = 1;
    if (reads_.Allow(req.remoteAddress, &retryAfter) == RateVerdict::Allowed) return true;
    res.SetHeader("Retry-After", std::to_string(retryAfter));
    SendJson(
        res, 429,
        json{{"error", "too many requests: at most " + std::to_string(options_.readsPerMinute) +
                           " a minute from one network"}});
    return false;
}

bool Routes::Found(Lookup lookup, const char* missing, Response& res) {
    switch (lookup) {
        case Lookup::Found:
            return true;
        case Lookup::Missing:
            SendJson(res, 404, json{{"error", missing}});
            return false;
        case Lookup::Unavailable:
            break;
    }
    res.SetHeader("Retry-After", std::to_string(store_.RetryAfterSeconds()));
    SendJson(res, 503, json{{"error", "the board's database cannot answer just now"}});
    return false;
}

bool Routes::AdmitRun(const Request& req, Response& res) {
    int retryAfter = 1;
    switch (rate_.Allow(req.remoteAddress, &retryAfter)) {
        case RateVerdict::TooMany:
            SendAnswer(res,
                       Refuse(429, "too many submissions: at most " +
                                       std::to_string(options_.submissionsPerMinute) +
                                       " a minute from one network"),
                       retryAfter);
            return false;
        case RateVerdict::Crowded:
            SendAnswer(res,
                       Refuse(429, "too many networks are submitting just now: try again later"),
                       retryAfter);
            return false;
        case RateVerdict::Allowed:
            break;
    }
    if (!AcceptedType(req.Header("Content-Type"))) {
        SendAnswer(res,
                   Refuse(415,
                          "a recording is sent as application/octet-stream, "
                          "text/plain or application/gzip"),
                   0);
        return false;
    }
    if (CodingOf(req) == Coding::Unknown) {
        SendAnswer(res,
                   Refuse(415,
                          "unknown Content-Encoding: a recording is sent as it "
                          "is or gzip-encoded"),
                   0);
        return false;
    }
    // The server answers a declared length over the limit before a byte of
    // the body is read, and cuts off a body that grows over it or comes
    // late.
    if (req.bodyState == BodyState::TooLarge) {
        SendAnswer(res, RefuseTooLarge(), 0);
        return false;
    }
    return true;
}

void Routes::SubmitRun(const Request& req, Response& res) {
    const Coding coding = CodingOf(req);
    std::string unpacked;
    if (coding != Coding::Identity) {
        // Unpacked within the limit: a small body that would unpack to
        // gigabytes stops there.
        switch (Gunzip(req.body, kMaxRecordingBytes, &unpacked)) {
            case GunzipResult::Bad:
                return SendAnswer(res, Refuse(400, "bad gzip: the body does not unpack"), 0);
            case GunzipResult::TooLarge:
                return SendAnswer(res,
                                  Refuse(413, "too large: the body unpacks to more than " +
                                                  std::to_string(kMaxRecordingBytes) + " bytes"),
                                  0);
            case GunzipResult::Ok:
                break;
        }
    }
    const Answer answer = Submit(coding == Coding::Identity ? req.body : unpacked,
                                 req.remoteAddress, store_, verifier_);
    SendAnswer(res, answer, answer.status == 503 ? store_.RetryAfterSeconds() : 0);
}

void Routes::ListBoard(const Request& req, Response& res) {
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
    if (!Found(store_.ReadBoard(start, limit, &slice, &problem), "no such entry to page after",
               res))
        return;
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

void Routes::ShowRun(const Request& req, Response& res) {
    if (!AllowRead(req, res)) return;
    StoredRun run;
    if (!Found(store_.FindRun(RunIdOf(req), &run), "no such run", res)) return;
    json entries = json::array();
    for (const Entry& e : run.entries) entries.push_back(EntryJson(e));
    json body{{"id", run.id},      {"hash", run.hash},     {"build", run.build},
              {"date", run.date},  {"hidden", run.hidden}, {"recording", RecordingLink(run.id)},
              {"entries", entries}};
    if (run.hidden) {
        // Off the board: the rounds it played are listed without places,
        // and its recording is not served.
        body.erase("recording");
        for (json& e : body["entries"]) {
            e.erase("place");
            e.erase("recording");
        }
        body["hidden_reason"] = run.hiddenReason;
        body["hidden_at"] = run.hiddenAt;
    }
    SendJson(res, 200, body);
}

void Routes::SendRecording(const Request& req, Response& res) {
    if (!AllowRead(req, res)) return;
    std::string recording;
    const int64_t id = RunIdOf(req);
    if (!Found(store_.FindRecording(id, &recording), "no such run", res)) return;
    res.SetHeader("Content-Disposition",
                  "attachment; filename=\"zorva-run-" + std::to_string(id) + ".rec\"");
    res.SetContent(recording, "application/octet-stream");
}

void Routes::CheckHealth(const Request&, Response& res) {
    std::string problem;
    const bool healthy = store_.Healthy(&problem);
    res.status = healthy ? 200 : 503;
    if (!healthy) res.SetHeader("Retry-After", std::to_string(store_.RetryAfterSeconds()));
    res.SetContent(healthy ? "ok\n" : "the store does not answer\n", "text/plain");
}

void Routes::ShowMetrics(const Request&, Response& res) {
    res.SetContent(BoardMetrics().Render(), "text/plain; version=0.0.4; charset=utf-8");
}

void Routes::ShowBoardPage(const Request& req, Response& res) {
    if (!AllowRead(req, res)) return;
    BoardSlice slice;
    std::string problem;
    if (store_.ReadBoard(PageStart(), 100, &slice, &problem) != Lookup::Found) {
        res.status = 503;
        res.SetHeader("Retry-After", std::to_string(store_.RetryAfterSeconds()));
        res.SetContent("the board's database cannot answer just now\n", "text/plain");
        return;
    }
    res.SetContent(BoardPage(slice.entries, slice.total, play_.loaded()),
                   "text/html; charset=utf-8");
}

// The API answers pages of any origin: a game page served elsewhere shows
// the board and submits to it. The board keeps no cookies or sessions, so a
// page of another origin can do nothing through it that any program without
// a browser cannot; its POST was possible before (a text/plain form post
// needs no preflight), and CORS only lets the page read the answer and send
// a recording as octet-stream or gzip. Submissions stay bounded by the rate
// per address and the proof.
void Routes::AnswerPreflight(const Request&, Response& res) {
    res.status = 204;
    res.SetHeader("Access-Control-Allow-Methods", "GET, POST");
    res.SetHeader("Access-Control-Allow-Headers", "Content-Type");
    res.SetHeader("Access-Control-Max-Age", "600");
}

void Routes::AllowAnyOrigin(const Request& req, Response& res) {
    if (req.path.rfind("/api/", 0) == 0) res.SetHeader("Access-Control-Allow-Origin", "*");
}

}  // namespace board
