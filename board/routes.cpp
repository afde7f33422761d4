// The API's handlers and the board page: submitting a run, reading the
// board, one run and its recording.

#include "board/gunzip.h"
#include "board/links.h"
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

void SendAnswer(Response& res, const Answer& answer) { SendJson(res, answer.status, answer.body); }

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

}  // namespace

bool Routes::AdmitRun(const Request& req, Response& res) {
    if (!rate_.Allow(req.remoteAddress)) {
        SendAnswer(res, Refuse(429, "too many submissions: at most " +
                                        std::to_string(options_.submissionsPerMinute) +
                                        " a minute from one address"));
        return false;
    }
    if (!AcceptedType(req.Header("Content-Type"))) {
        SendAnswer(res, Refuse(415,
                               "a recording is sent as application/octet-stream, "
                               "text/plain or application/gzip"));
        return false;
    }
    if (CodingOf(req) == Coding::Unknown) {
        SendAnswer(res, Refuse(415,
                               "unknown Content-Encoding: a recording is sent as it "
                               "is or gzip-encoded"));
        return false;
    }
    // The server answers a declared length over the limit before a byte of
    // the body is read, and cuts off a body that grows over it or comes
    // late.
    if (req.bodyState == BodyState::TooLarge) {
        SendAnswer(res, RefuseTooLarge());
        return false;
    }
    return true;
}

void Routes::SubmitRun(const Request& req, Response& res) {
    const Coding coding = CodingOf(req);
    if (coding == Coding::Identity)
        return SendAnswer(res, Submit(req.body, req.remoteAddress, store_, verifier_));
    // Unpacked within the limit: a small body that would unpack to
    // gigabytes stops there.
    std::string unpacked;
    switch (Gunzip(req.body, kMaxRecordingBytes, &unpacked)) {
        case GunzipResult::Bad:
            return SendAnswer(res, Refuse(400, "bad gzip: the body does not unpack"));
        case GunzipResult::TooLarge:
            return SendAnswer(res, Refuse(413, "too large: the body unpacks to more than " +
                                                   std::to_string(kMaxRecordingBytes) + " bytes"));
        case GunzipResult::Ok:
            break;
    }
    SendAnswer(res, Submit(unpacked, req.remoteAddress, store_, verifier_));
}

void Routes::ListBoard(const Request& req, Response& res) {
    const int64_t offset = QueryNumber(req, "offset", 0, 0, int64_t{1} << 40);
    const int64_t limit = QueryNumber(req, "limit", 50, 1, 100);
    std::vector<Entry> entries;
    int64_t total = 0;
    std::string problem;
    if (!store_.ReadBoard(offset, limit, &entries, &total, &problem))
        return SendJson(res, 500, json{{"error", "the board cannot be read"}});
    json list = json::array();
    for (const Entry& e : entries) list.push_back(EntryJson(e));
    SendJson(res, 200,
             json{{"total", total}, {"offset", offset}, {"limit", limit}, {"entries", list}});
}

void Routes::ShowRun(const Request& req, Response& res) {
    StoredRun run;
    if (!store_.FindRun(RunIdOf(req), &run))
        return SendJson(res, 404, json{{"error", "no such run"}});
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

void Routes::SendRecording(const Request& req, Response& res) {
    std::string recording;
    const int64_t id = RunIdOf(req);
    if (!store_.FindRecording(id, &recording))
        return SendJson(res, 404, json{{"error", "no such run"}});
    res.SetHeader("Content-Disposition",
                  "attachment; filename=\"zorva-run-" + std::to_string(id) + ".rec\"");
    res.SetContent(recording, "application/octet-stream");
}

void Routes::ShowBoardPage(const Request&, Response& res) {
    std::vector<Entry> entries;
    int64_t total = 0;
    std::string problem;
    if (!store_.ReadBoard(0, 100, &entries, &total, &problem)) {
        res.status = 500;
        res.SetContent("the board cannot be read\n", "text/plain");
        return;
    }
    res.SetContent(BoardPage(entries, total, play_.loaded()), "text/html; charset=utf-8");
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
