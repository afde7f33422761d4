#pragma once
// The board's HTTP service: its routes, their limits, and the answers.
//
//   POST /api/runs                a recording, plain or gzip; the answer
//                                 names the credited rounds and places
//   GET  /api/board?after|offset&limit  the entries in board order
//   GET  /api/runs/ID             one run and its entries
//   GET  /api/runs/ID/recording   the recording as it was proven
//   GET  /                        the board as an HTML page
//   GET  /play/                   the browser build (--play-dir), where
//                                 the board's Watch links play a run
//   OPTIONS /api/...              CORS: the API answers pages of any origin
//   GET  /healthz                 "ok" while the store answers, else 503
//   GET  /metrics                 the board's figures (Prometheus text)
//
// Each route's handler is a member of Routes (board/routes.h) taking the
// board's own Request and Response (board/http.h). Adding a route is one
// line in the table kRoutes at the top of board/server.cpp: its method,
// its path pattern, the member, and whether it runs on a worker (a handler
// that may wait, as a submission waits for its replay), the body it reads
// and the check that admits it to a worker.
//
// The HTTP layer is GNU libmicrohttpd on a few event threads (epoll): no
// connection holds a thread while it sends or waits. A connection's
// headers must arrive within headerSeconds and its body within
// bodySeconds however they trickle, an answer must leave within
// sendSeconds, and a connection idle for readTimeoutSeconds is closed.

#include <cstddef>
#include <string>

#include "board/play_files.h"
#include "board/store.h"
#include "board/verifier.h"

namespace board {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int portNumber = 8090;
    int submissionsPerMinute = 10;
    // GETs of the API and the board page per client network.
    int readsPerMinute = 1200;
    // A connection that sends or takes nothing for this long is closed.
    int readTimeoutSeconds = 5;
    // The whole of a request's headers must arrive within this time.
    int headerSeconds = 10;
    // The whole body must arrive within this time, however it trickles.
    int bodySeconds = 20;
    // The whole answer must leave within this time, however slowly it is read.
    int sendSeconds = 60;
    // The bodies of all requests in flight together, received or waiting
    // for a worker: a request past it is answered 503 or cut off.
    size_t bodyMemoryBytes = size_t{512} << 20;
    int maxConnections = 4096;
    int connectionsPerAddress = 32;
    // Threads that run the handlers that wait (submissions), and how many
    // admitted requests may wait for one before the board answers 503.
    int workers = 1;
    int waitingSubmissions = 64;
    // A file the access log is appended to; standard error when empty.
    std::string accessLog;
};

// Serves until SIGINT or SIGTERM; false when it cannot listen (another
// program holds the socket, say). `play` holds the browser build, or
// nothing: /play/ then says watching is not available. On a stop, replays
// in flight are killed and their submissions answered 503; a run being
// stored is stored whole first.
bool Serve(const ServerOptions& options, const PlayFiles& play, Store& store, Verifier& verifier,
           std::string* error);

}  // namespace board
