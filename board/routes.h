#pragma once
// The board's routes, one named handler each; server.cpp wires them to
// their paths (listed in server.h). The API's handlers are in routes.cpp,
// those of the browser build under /play/ in play_routes.cpp. They see only
// the board's own Request and Response (board/http.h).

#include "board/http.h"
#include "board/play_files.h"
#include "board/rate_limit.h"
#include "board/server.h"
#include "board/store.h"
#include "board/verifier.h"

namespace board {

class Routes {
public:
    Routes(const ServerOptions& options, const PlayFiles& play, Store& store, Verifier& verifier)
        : options_(options),
          play_(play),
          store_(store),
          verifier_(verifier),
          rate_(options.submissionsPerMinute),
          reads_(options.readsPerMinute) {}

    // POST /api/runs, before it waits for a worker: false, with the
    // answer, when the submission is refused (rate, type, encoding, size).
    bool AdmitRun(const Request& req, Response& res);
    // POST /api/runs once admitted (runs on a worker: it waits for a replay)
    void SubmitRun(const Request& req, Response& res);
    // GET /api/board?offset&limit, or ?after&limit
    void ListBoard(const Request& req, Response& res);
    // GET /api/runs/ID
    void ShowRun(const Request& req, Response& res);
    // GET /api/runs/ID/recording
    void SendRecording(const Request& req, Response& res);
    // GET /healthz: 200 "ok" when the store answers, 503 when not.
    void CheckHealth(const Request& req, Response& res);
    // GET /metrics, in the Prometheus text format (board/metrics.h).
    void ShowMetrics(const Request& req, Response& res);
    // GET /
    void ShowBoardPage(const Request& req, Response& res);
    // OPTIONS /api/...
    void AnswerPreflight(const Request& req, Response& res);
    // After every route: the API answers pages of any origin.
    static void AllowAnyOrigin(const Request& req, Response& res);

    // GET /play: on to /play/, keeping the query.
    void RedirectToPlay(const Request& req, Response& res);
    // GET /play/NAME: a file of the browser build's fixed list.
    void SendPlayFile(const Request& req, Response& res);
    // GET /play/ANY/THING: no file of the page is in a folder.
    void RefusePlayPath(const Request& req, Response& res);

private:
    // False, with 429 answered, when the client's network has read too
    // much this minute.
    bool AllowRead(const Request& req, Response& res);
    // True when the lookup found what was asked; otherwise it answers:
    // 503 with Retry-After while the database cannot answer, 404 with
    // `missing` when there is no such thing.
    bool Found(Lookup lookup, const char* missing, Response& res);

    const ServerOptions& options_;
    const PlayFiles& play_;
    Store& store_;
    Verifier& verifier_;
    RateLimit rate_;   // submissions
    RateLimit reads_;  // the API's GETs and the board page
};

}  // namespace board
