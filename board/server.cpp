#include "board/server.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "board/access_log.h"
#include "board/metrics.h"
#include "board/routes.h"
#include "board/submission.h"

namespace board {
namespace {

using httplib::ContentReader;
using httplib::Request;
using httplib::Response;

void SetLimits(httplib::Server& server, const ServerOptions& options) {
    server.set_read_timeout(options.readTimeoutSeconds, 0);
    server.set_write_timeout(options.readTimeoutSeconds, 0);
    server.set_keep_alive_timeout(options.readTimeoutSeconds);
    // A gzip body may be as large as a plain one; what it unpacks to is
    // bounded as it is read. SubmitRun answers a body over
    // kMaxRecordingBytes itself (413, with its reason); this is the
    // library's own backstop.
    server.set_payload_max_length(2 * kMaxRecordingBytes);
}

void WireRoutes(httplib::Server& server, Routes& routes) {
    server.Post("/api/runs", [&](const Request& req, Response& res, const ContentReader& reader) {
        routes.SubmitRun(req, res, reader);
    });
    server.Get("/api/board",
               [&](const Request& req, Response& res) { routes.ListBoard(req, res); });
    server.Get(R"(/api/runs/(\d{1,18}))",
               [&](const Request& req, Response& res) { routes.ShowRun(req, res); });
    server.Get(R"(/api/runs/(\d{1,18})/recording)",
               [&](const Request& req, Response& res) { routes.SendRecording(req, res); });
    server.Get("/", [&](const Request& req, Response& res) { routes.ShowBoardPage(req, res); });
    server.Get("/healthz",
               [&](const Request& req, Response& res) { routes.CheckHealth(req, res); });
    server.Get("/metrics", Routes::ShowMetrics);
    server.Get("/play",
               [&](const Request& req, Response& res) { routes.RedirectToPlay(req, res); });
    server.Get(R"(/play/([^/]*))",
               [&](const Request& req, Response& res) { routes.SendPlayFile(req, res); });
    server.Get(R"(/play/.*)",
               [&](const Request& req, Response& res) { routes.RefusePlayPath(req, res); });
    server.Options(R"(/api/.*)", Routes::AnswerPreflight);
    server.set_post_routing_handler(Routes::AllowAnyOrigin);
}

// Every answered request is counted and logged. A request is handled on
// one thread from its routing to its answer, so its start is kept there.
thread_local std::chrono::steady_clock::time_point requestStart;

void NoteRequests(httplib::Server& server, AccessLog& log) {
    server.set_pre_routing_handler([](const Request&, Response&) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([&log](const Request& req, const Response& res) {
        const auto now = std::chrono::steady_clock::now();
        BoardMetrics().CountRequest(RouteOf(req.path), MethodOf(req.method), res.status);
        AccessRecord r;
        clock_gettime(CLOCK_REALTIME, &r.when);
        r.client = req.remote_addr;
        r.method = req.method;
        r.target = req.target;
        r.status = res.status;
        r.bytes = res.body.size();
        // A request refused before its routing (a bad request line) has no start.
        if (requestStart.time_since_epoch().count() != 0)
            r.seconds = std::chrono::duration<double>(now - requestStart).count();
        requestStart = {};
        log.Write(r);
    });
}

// The socket to listen on; number 0 takes any free one. The number bound,
// or 0 when none could be.
int Bind(httplib::Server& server, const ServerOptions& options) {
    if (options.portNumber != 0)
        return server.bind_to_port(options.host, options.portNumber) ? options.portNumber : 0;
    const int bound = server.bind_to_any_port(options.host);
    return bound < 0 ? 0 : bound;
}

// Serves until SIGINT or SIGTERM; the requests in flight finish.
bool ListenUntilStopped(httplib::Server& server) {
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
    const bool served = server.listen_after_bind();
    if (stopper.joinable()) {
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    return served;
}

}  // namespace

bool Serve(const ServerOptions& options, const PlayFiles& play, Store& store, Verifier& verifier,
           std::string* error) {
    AccessLog log;
    if (!options.accessLog.empty() && !log.Open(options.accessLog, error)) return false;
    httplib::Server server;
    SetLimits(server, options);
    NoteRequests(server, log);
    Routes routes(options, play, store, verifier);
    WireRoutes(server, routes);
    const int portNumber = Bind(server, options);
    if (portNumber == 0) {
        *error = "cannot listen on " + options.host + ":" + std::to_string(options.portNumber);
        return false;
    }
    // The number is named on standard error (the tests read it when they
    // asked for any free one).
    std::fprintf(stderr, "zorva-board: listening on %s:%d\n", options.host.c_str(), portNumber);
    return ListenUntilStopped(server);
}

}  // namespace board
