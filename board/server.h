#pragma once
// The board's HTTP service: its routes, their limits, and the answers.
//
//   POST /api/runs                a recording, plain or gzip; the answer
//                                 names the credited rounds and places
//   GET  /api/board?offset&limit  the entries in board order
//   GET  /api/runs/ID             one run and its entries
//   GET  /api/runs/ID/recording   the recording as it was proven
//   GET  /                        the board as an HTML page
//   GET  /play/                   the browser build (--play-dir), where
//                                 the board's Watch links play a run
//   OPTIONS /api/...              CORS: the API answers pages of any origin
//   GET  /healthz                 "ok" while the store answers, else 503
//   GET  /metrics                 the board's figures (Prometheus text)
//
// Each route's handler is a member of Routes (board/routes.h).

#include <string>

#include "board/play_files.h"
#include "board/store.h"
#include "board/verifier.h"

namespace board {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int portNumber = 8090;
    int submissionsPerMinute = 10;
    int readTimeoutSeconds = 5;
    // The whole body must arrive within this time, however it trickles.
    int bodySeconds = 20;
    // A file the access log is appended to; standard error when empty.
    std::string accessLog;
};

// Serves until SIGINT or SIGTERM; false when it cannot listen. `play`
// holds the browser build, or nothing: /play/ then says watching is not
// available.
bool Serve(const ServerOptions& options, const PlayFiles& play, Store& store, Verifier& verifier,
           std::string* error);

}  // namespace board
