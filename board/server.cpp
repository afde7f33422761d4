#include "board/server.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "board/page.h"
#include "board/play_files.h"
#include "board/rate_limit.h"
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

void Refuse(httplib::Response& res, int status, const std::string& reason) {
    SendJson(res, status, json{{"accepted", false}, {"reason", reason}});
}

// A whole number from the query within [low, high], or `fallback`.
int64_t Number(const httplib::Request& req, const char* key, int64_t fallback, int64_t low,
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

bool AcceptedType(const std::string& contentType) {
    const std::string type = contentType.substr(0, contentType.find(';'));
    return type == "application/octet-stream" || type == "text/plain" ||
           type == "application/gzip" || type == "application/x-gzip";
}

void NotFound(httplib::Response& res, const std::string& text) {
    res.status = 404;
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

// Whether an If-None-Match list ("a", W/"b" or *) names this tag.
bool TagMatches(const std::string& list, const std::string& tag) {
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        std::string one = list.substr(at, end - at);
        one.erase(0, one.find_first_not_of(" \t"));
        one.erase(one.find_last_not_of(" \t") + 1);
        if (one.rfind("W/", 0) == 0) one.erase(0, 2);
        if (one == "*" || one == tag) return true;
        at = end + 1;
    }
    return false;
}

// One file of the page. Its name is not content-hashed, so a browser asks
// again each time (no-cache) and gets 304 while the tag still matches. The
// page is isolated, so that it may share memory with its audio worklet.
void SendPlayFile(const PlayFile& file, const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-cache");
    res.set_header("ETag", file.etag);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cross-Origin-Opener-Policy", "same-origin");
    res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
    if (TagMatches(req.get_header_value("If-None-Match"), file.etag)) {
        res.status = 304;
        return;
    }
    res.set_content(file.bytes, file.type);
}

}  // namespace

bool Serve(const ServerOptions& options, const PlayFiles& play, Store& store, Verifier& verifier,
           std::string* error) {
    httplib::Server server;
    RateLimit rate(options.submissionsPerMinute);
    server.set_read_timeout(options.readTimeoutSeconds, 0);
    server.set_write_timeout(options.readTimeoutSeconds, 0);
    server.set_keep_alive_timeout(options.readTimeoutSeconds);
    // A gzip body may be as large as a plain one; what it unpacks to is
    // bounded as it is read.
    // The handler answers a body over kMaxRecordingBytes itself (413, with
    // its reason); this is the library's own backstop.
    server.set_payload_max_length(2 * kMaxRecordingBytes);

    server.Post("/api/runs", [&](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
        if (!rate.Allow(req.remote_addr))
            return Refuse(res, 429,
                          "too many submissions: at most " +
                              std::to_string(options.submissionsPerMinute) +
                              " a minute from one address");
        if (!AcceptedType(req.get_header_value("Content-Type")))
            return Refuse(res, 415,
                          "a recording is sent as application/octet-stream, text/plain or "
                          "application/gzip");
        // A declared length over the limit is answered before a byte of the
        // body is read.
        const std::string declared = req.get_header_value("Content-Length");
        if (declared.size() > 9 || (!declared.empty() && std::strtoull(declared.c_str(), nullptr,
                                                                       10) > kMaxRecordingBytes))
            return Refuse(res, 413,
                          "too large: more than " + std::to_string(kMaxRecordingBytes) + " bytes");
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(options.bodySeconds);
        std::string body;
        bool tooLarge = false;
        bool late = false;
        const bool whole = reader([&](const char* data, size_t length) {
            if (std::chrono::steady_clock::now() > deadline) {
                late = true;
                return false;
            }
            if (body.size() + length > kMaxRecordingBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (tooLarge)
            return Refuse(res, 413,
                          "too large: more than " + std::to_string(kMaxRecordingBytes) + " bytes");
        if (late)
            return Refuse(res, 408,
                          "too slow: the body took more than " +
                              std::to_string(options.bodySeconds) + " s to arrive");
        if (!whole) return Refuse(res, 400, "the body did not arrive whole");
        const Answer a = Submit(body, store, verifier);
        SendJson(res, a.status, a.body);
    });

    server.Get("/api/board", [&](const httplib::Request& req, httplib::Response& res) {
        const int64_t offset = Number(req, "offset", 0, 0, int64_t{1} << 40);
        const int64_t limit = Number(req, "limit", 50, 1, 100);
        std::vector<Entry> entries;
        int64_t total = 0;
        std::string problem;
        if (!store.Board(offset, limit, &entries, &total, &problem))
            return SendJson(res, 500, json{{"error", "the board cannot be read"}});
        json list = json::array();
        for (const Entry& e : entries) list.push_back(EntryJson(e));
        SendJson(res, 200,
                 json{{"total", total}, {"offset", offset}, {"limit", limit}, {"entries", list}});
    });

    server.Get(R"(/api/runs/(\d{1,18}))", [&](const httplib::Request& req, httplib::Response& res) {
        Run run;
        if (!store.FindRun(std::stoll(req.matches[1]), &run))
            return SendJson(res, 404, json{{"error", "no such run"}});
        json entries = json::array();
        for (const Entry& e : run.entries) entries.push_back(EntryJson(e));
        SendJson(res, 200,
                 json{{"id", run.id},
                      {"hash", run.hash},
                      {"build", run.build},
                      {"date", run.date},
                      {"recording", "/api/runs/" + std::to_string(run.id) + "/recording"},
                      {"entries", entries}});
    });

    server.Get(R"(/api/runs/(\d{1,18})/recording)",
               [&](const httplib::Request& req, httplib::Response& res) {
                   std::string recording;
                   const int64_t id = std::stoll(req.matches[1]);
                   if (!store.FindRecording(id, &recording))
                       return SendJson(res, 404, json{{"error", "no such run"}});
                   res.set_header("Content-Disposition", "attachment; filename=\"zorva-run-" +
                                                             std::to_string(id) + ".rec\"");
                   res.set_content(recording, "application/octet-stream");
               });

    server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        std::vector<Entry> entries;
        int64_t total = 0;
        std::string problem;
        if (!store.Board(0, 100, &entries, &total, &problem)) {
            res.status = 500;
            res.set_content("the board cannot be read\n", "text/plain");
            return;
        }
        res.set_content(BoardPage(entries, total, play.loaded()), "text/html; charset=utf-8");
    });

    // The browser build, from the fixed list of its files only.
    const std::string noPlay =
        "watching in the browser is not available: this board was started without --play-dir";
    server.Get("/play", [&](const httplib::Request& req, httplib::Response& res) {
        if (!play.loaded()) return NotFound(res, noPlay);
        // The page's own requests are relative to /play/.
        const size_t query = req.target.find('?');
        res.set_redirect("/play/" + (query == std::string::npos ? "" : req.target.substr(query)),
                         301);
    });
    server.Get(R"(/play/([^/]*))", [&](const httplib::Request& req, httplib::Response& res) {
        if (!play.loaded()) return NotFound(res, noPlay);
        const std::string name = req.matches[1].str();
        const PlayFile* file = play.Find(name.empty() ? "index.html" : name);
        if (!file) return NotFound(res, "not a file of the page");
        SendPlayFile(*file, req, res);
    });
    server.Get(R"(/play/.*)", [&](const httplib::Request&, httplib::Response& res) {
        NotFound(res, play.loaded() ? "not a file of the page" : noPlay);
    });

    // The API answers pages of any origin: a game page served elsewhere
    // shows the board and submits to it. The board keeps no cookies or
    // sessions, so a page of another origin can do nothing through it that
    // any program without a browser cannot; its POST was possible before
    // (a text/plain form post needs no preflight), and CORS only lets the
    // page read the answer and send a recording as octet-stream or gzip.
    // Submissions stay bounded by the rate per address and the proof.
    server.Options(R"(/api/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, POST");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
    });
    server.set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.path.rfind("/api/", 0) == 0) res.set_header("Access-Control-Allow-Origin", "*");
    });

    // Number 0: any free one, named on standard error (the tests use it).
    int portNumber = options.portNumber;
    if (portNumber == 0) {
        portNumber = server.bind_to_any_port(options.host);
        if (portNumber < 0) portNumber = 0;
    } else if (!server.bind_to_port(options.host, portNumber)) {
        portNumber = 0;
    }
    if (portNumber == 0) {
        *error = "cannot listen on " + options.host + ":" + std::to_string(options.portNumber);
        return false;
    }
    // SIGINT and SIGTERM end the serving; the requests in flight finish.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stops, &signal);
        server.stop();
    });
    std::fprintf(stderr, "zorva-board: listening on %s:%d\n", options.host.c_str(), portNumber);
    const bool served = server.listen_after_bind();
    if (stopper.joinable()) {
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    return served;
}

}  // namespace board
