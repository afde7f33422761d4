#pragma once
// The board's routes, one named handler each; server.cpp wires them to
// their paths (listed in server.h). The API's handlers are in routes.cpp,
// those of the browser build under /play/ in play_routes.cpp.

#include <httplib.h>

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
          rate_(options.submissionsPerMinute) {}

    // POST /api/runs
    void SubmitRun(const httplib::Request& req, httplib::Response& res,
                   const httplib::ContentReader& reader);
    // GET /api/board?offset&limit
    void ListBoard(const httplib::Request& req, httplib::Response& res);
    // GET /api/runs/ID
    void ShowRun(const httplib::Request& req, httplib::Response& res);
    // GET /api/runs/ID/recording
    void SendRecording(const httplib::Request& req, httplib::Response& res);
    // GET /healthz: 200 "ok" when the store answers, 503 when not.
    void CheckHealth(const httplib::Request& req, httplib::Response& res);
    // GET /metrics, in the Prometheus text format (board/metrics.h).
    static void ShowMetrics(const httplib::Request& req, httplib::Response& res);
    // GET /
    void ShowBoardPage(const httplib::Request& req, httplib::Response& res);
    // OPTIONS /api/...
    static void AnswerPreflight(const httplib::Request& req, httplib::Response& res);
    // After every route: the API answers pages of any origin.
    static void AllowAnyOrigin(const httplib::Request& req, httplib::Response& res);

    // GET /play: on to /play/, keeping the query.
    void RedirectToPlay(const httplib::Request& req, httplib::Response& res);
    // GET /play/NAME: a file of the browser build's fixed list.
    void SendPlayFile(const httplib::Request& req, httplib::Response& res);
    // GET /play/ANY/THING: no file of the page is in a folder.
    void RefusePlayPath(const httplib::Request& req, httplib::Response& res);

private:
    const ServerOptions& options_;
    const PlayFiles& play_;
    Store& store_;
    Verifier& verifier_;
    RateLimit rate_;
};

}  // namespace board
