#include "board/server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "board/access_log.h"
#include "board/gunzip.h"
#include "board/http.h"
#include "board/metrics.h"
#include "board/routes.h"
#include "board/submission.h"

namespace board {
namespace {

using Handler = void (Routes::*)(const Request&, Response&);
// Run on the event thread before a worker's handler: false when it answered.
using Admit = bool (Routes::*)(const Request&, Response&);

enum class Runs { Inline, OnWorker };

struct Route {
    const char* method;
    // Literal characters, {id} (1 to 18 digits), {name} (one segment, may
    // be empty) and a final * (anything); what {id} and {name} matched
    // reach the handler as Request::parts.
    const char* pattern;
    Handler handler;
    Runs runs = Runs::Inline;
    size_t maxBody = 0;  // the largest body read for the route; 0: none
    Admit admit = nullptr;
};

// Every route; the first whose path and method fit takes the request.
const Route kRoutes[] = {
    {"POST", "/api/runs", &Routes::SubmitRun, Runs::OnWorker, kMaxRecordingBytes,
     &Routes::AdmitRun},
    {"GET", "/api/board", &Routes::ListBoard},
    {"GET", "/api/runs/{id}", &Routes::ShowRun},
    {"GET", "/api/runs/{id}/recording", &Routes::SendRecording},
    {"GET", "/", &Routes::ShowBoardPage},
    {"GET", "/healthz", &Routes::CheckHealth},
    {"GET", "/metrics", &Routes::ShowMetrics},
    {"GET", "/play", &Routes::RedirectToPlay},
    {"GET", "/play/{name}", &Routes::SendPlayFile},
    {"GET", "/play/*", &Routes::RefusePlayPath},
    {"OPTIONS", "/api/*", &Routes::AnswerPreflight},
};

// More header fields than any browser sends; a request with more is
// answered 431. Their bytes are bounded by the connection's memory.
constexpr size_t kMaxHeaderFields = 100;
constexpr size_t kConnectionMemory = 32 * 1024;
constexpr unsigned kEventThreads = 4;

int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool Matches(const char* pattern, const std::string& path, std::vector<std::string>* parts) {
    parts->clear();
    size_t at = 0;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '*' && p[1] == '\0') return true;
        if (*p == '{') {
            const char* close = std::strchr(p, '}');
            const std::string kind(p + 1, close);
            size_t end = path.find('/', at);
            if (end == std::string::npos) end = path.size();
            std::string part = path.substr(at, end - at);
            if (kind == "id" && (part.empty() || part.size() > 18 ||
                                 part.find_first_not_of("0123456789") != std::string::npos))
                return false;
            parts->push_back(std::move(part));
            at = end;
            p = close;
            continue;
        }
        if (at >= path.size() || path[at] != *p) return false;
        ++at;
    }
    return at == path.size();
}

// The path as sent, percent-decoded here rather than by the library, whose
// C string would end at a %00 and let "zorva.js%00.txt" name zorva.js.
std::string DecodedPath(const std::string& target) {
    const std::string raw = target.substr(0, target.find('?'));
    std::string path;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '%' && i + 2 < raw.size() &&
            std::isxdigit(static_cast<unsigned char>(raw[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
            path += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += raw[i];
        }
    }
    return path;
}

// HEAD is answered as GET, without the body.
bool MethodFits(const char* routeMethod, const std::string& method) {
    return method == routeMethod || (method == "HEAD" && std::strcmp(routeMethod, "GET") == 0);
}

// Whether the client takes gzip: "gzip" or "*" in Accept-Encoding, without
// q=0.
bool AcceptsGzip(const Request& req) {
    const std::string list = req.Header("Accept-Encoding");
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        const std::string one = list.substr(at, end - at);
        const std::string coding = MediaType(one);
        if (coding == "gzip" || coding == "*") {
            const size_t q = one.find("q=");
            return q == std::string::npos || std::strtod(one.c_str() + q + 2, nullptr) > 0;
        }
        at = end + 1;
    }
    return false;
}

// Text, JSON and scripts are sent gzip-encoded to a client that takes it;
// the wasm and recordings are not (they pack little, or are packed).
bool Compressible(const std::string& contentType) {
    const std::string type = MediaType(contentType);
    return type.rfind("text/", 0) == 0 || type == "application/json" ||
           type == "application/javascript" || type == "text/javascript";
}

// The phase a connection is in, each with its own time limit, kept where
// the watch thread reads it.
enum class Phase { Headers, Body, Working, Sending };

struct Link {
    int fd = -1;
    std::atomic<Phase> phase{Phase::Headers};
    std::atomic<int64_t> since{0};
    bool cut = false;  // under the server's link mutex

    void Enter(Phase p) {
        since = NowMs();
        phase = p;
    }
};

// One request on a connection, from its request line to its answer.
struct Exchange {
    std::string target;  // as sent: path and query
    int64_t started = NowMs();
    bool begun = false;
    bool queued = false;    // an answer has been handed to the library
    bool answered = false;  // `response` is ready (a worker is done)
    bool closeAfter = false;
    const Route* route = nullptr;
    int64_t bodyStart = 0;
    Request request;
    Response response;
    // The bytes of body this request holds of the server's budget.
    std::atomic<size_t>* budget = nullptr;
    size_t held = 0;

    ~Exchange() {
        if (budget) *budget -= held;
    }

    // Takes `more` bytes of a budget of `limit`; false when it has not room.
    bool Hold(std::atomic<size_t>& from, size_t limit, size_t more) {
        budget = &from;
        if (from.fetch_add(more) + more > limit) {
            from -= more;
            return false;
        }
        held += more;
        return true;
    }
};

// Threads for the handlers that wait. A task posted is always run, also on
// a stop: it resumes its connection.
class WorkerPool {
public:
    WorkerPool(int threads, size_t maxWaiting) : maxWaiting_(maxWaiting) {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~WorkerPool() { Stop(); }

    bool Post(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_ || waiting_.size() >= maxWaiting_) return false;
            waiting_.push_back(std::move(task));
        }
        BoardMetrics().ProofWaiting(1);
        ready_.notify_one();
        return true;
    }

    // Runs what is waiting, then ends the threads.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
                if (waiting_.empty()) return;
                task = std::move(waiting_.front());
                waiting_.pop_front();
                BoardMetrics().ProofWaiting(-1);
            }
            task();
        }
    }

    size_t maxWaiting_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> waiting_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

class HttpServer {
public:
    HttpServer(const ServerOptions& options, Routes& routes, Verifier& verifier, AccessLog& log)
        : options_(options),
          routes_(routes),
          verifier_(verifier),
          log_(log),
          pool_(options.workers, static_cast<size_t>(options.waitingSubmissions)) {}

    bool Start(int listenFd, std::string* error) {
        watch_ = std::thread([this] { Watch(); });
        daemon_ = MHD_start_daemon(
            MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr, nullptr,
            &HttpServer::Access, this, MHD_OPTION_LISTEN_SOCKET, listenFd,
            MHD_OPTION_THREAD_POOL_SIZE, kEventThreads, MHD_OPTION_CONNECTION_LIMIT,
            static_cast<unsigned>(options_.maxConnections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
            static_cast<unsigned>(options_.connectionsPerAddress), MHD_OPTION_CONNECTION_TIMEOUT,
            static_cast<unsigned>(options_.readTimeoutSeconds), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
            kConnectionMemory, MHD_OPTION_URI_LOG_CALLBACK, &HttpServer::Begin, this,
            MHD_OPTION_NOTIFY_COMPLETED, &HttpServer::Completed, this, MHD_OPTION_NOTIFY_CONNECTION,
            &HttpServer::Notify, this, MHD_OPTION_END);
        if (!daemon_) {
            *error = "the HTTP service did not start";
            StopWatch();
            return false;
        }
        return true;
    }

    // New connections are refused; replays in flight are killed, so every
    // waiting submission is answered (503) or stored whole; then every
    // connection is closed, however slowly it reads.
    void Stop() {
        MHD_quiesce_daemon(daemon_);
        verifier_.Stop();
        pool_.Stop();
        StopWatch();
        MHD_stop_daemon(daemon_);
    }

private:
    static void* Begin(void*, const char* uri, MHD_Connection*) {
        auto* exchange = new Exchange;
        exchange->target = uri ? uri : "";
        return exchange;
    }

    static void Completed(void*, MHD_Connection* connection, void** context,
                          MHD_RequestTerminationCode code) {
        delete static_cast<Exchange*>(*context);
        *context = nullptr;
        // The connection may carry another request: its headers' time
        // starts now.
        if (code == MHD_REQUEST_TERMINATED_COMPLETED_OK)
            if (Link* link = LinkOf(connection)) link->Enter(Phase::Headers);
    }

    static void Notify(void* self, MHD_Connection* connection, void** socketContext,
                       MHD_ConnectionNotificationCode code) {
        auto* server = static_cast<HttpServer*>(self);
        std::lock_guard<std::mutex> lock(server->linksMutex_);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* link = new Link;
            link->fd =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)->connect_fd;
            link->Enter(Phase::Headers);
            server->links_.insert(link);
            *socketContext = link;
        } else {
            // Called before the library closes the socket, so the watch
            // never shuts down a number already given to another.
            auto* link = static_cast<Link*>(*socketContext);
            server->links_.erase(link);
            delete link;
            *socketContext = nullptr;
        }
    }

    static Link* LinkOf(MHD_Connection* connection) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        return info ? static_cast<Link*>(info->socket_context) : nullptr;
    }

    static MHD_Result Access(void* self, MHD_Connection* connection, const char* url,
                             const char* method, const char*, const char* upload,
                             size_t* uploadSize, void** context) {
        auto* server = static_cast<HttpServer*>(self);
        if (!*context) *context = Begin(nullptr, url, connection);
        Exchange& ex = *static_cast<Exchange*>(*context);
        if (!ex.begun) {
            ex.begun = true;
            return server->Head(connection, ex, url, method);
        }
        if (ex.queued) {
            *uploadSize = 0;  // the answer is out; the rest is dropped
            return MHD_YES;
        }
        if (ex.answered) return server->Queue(connection, ex);
        if (*uploadSize > 0) {
            // A body that grows over the route's bound (chunked: its length
            // was not declared) or arrives late is cut off: the library
            // takes no answer while a body is still coming.
            // So is one the bodies arriving at once have no room left for.
            Request& req = ex.request;
            const size_t size = req.body.size() + *uploadSize;
            if (NowMs() - ex.bodyStart > int64_t{server->options_.bodySeconds} * 1000 ||
                size > ex.route->maxBody)
                return MHD_NO;
            if (size > ex.held &&
                !ex.Hold(server->bodyBytes_, server->options_.bodyMemoryBytes, size - ex.held))
                return MHD_NO;
            req.body.append(upload, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        return server->Dispatch(connection, ex);
    }

    // The first call, once the headers are in: the request checked,
    // routed, and answered now or once its body is in.
    MHD_Result Head(MHD_Connection* connection, Exchange& ex, const char* url, const char* method) {
        if (Link* link = LinkOf(connection)) link->Enter(Phase::Body);
        ex.bodyStart = NowMs();
        Request& req = ex.request;
        req.method = method;
        req.path = ex.target.empty() ? url : DecodedPath(ex.target);
        const size_t query = ex.target.find('?');
        if (query != std::string::npos) req.query = ex.target.substr(query + 1);
        req.remoteAddress = AddressOf(connection);
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &HttpServer::Collect, &req.headers);
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &HttpServer::Collect,
                                  &req.params);
        if (req.headers.size() > kMaxHeaderFields)
            return Plain(connection, ex, 431, "too many header fields");
        const int lengths = req.HeaderCount("Content-Length");
        const std::string length = req.Header("Content-Length");
        if (lengths > 1) return Plain(connection, ex, 400, "more than one Content-Length");
        if (lengths == 1 &&
            (length.empty() || length.find_first_not_of("0123456789") != std::string::npos))
            return Plain(connection, ex, 400, "Content-Length is not a number");
        if (lengths == 1 && req.HeaderCount("Transfer-Encoding") > 0)
            return Plain(connection, ex, 400, "both Content-Length and Transfer-Encoding");

        std::string allowed;
        for (const Route& route : kRoutes) {
            if (!Matches(route.pattern, req.path, &req.parts)) continue;
            if (MethodFits(route.method, req.method)) {
                ex.route = &route;
                break;
            }
            if (std::strcmp(route.method, "OPTIONS") == 0) continue;  // CORS, not a resource
            allowed += allowed.empty() ? "" : ", ";
            allowed += route.method;
            if (std::strcmp(route.method, "GET") == 0) allowed += ", HEAD";
        }
        if (!ex.route) {
            if (allowed.empty()) return Plain(connection, ex, 404, "not found");
            ex.response.SetHeader("Allow", allowed);
            return Plain(connection, ex, 405, "this path takes " + allowed);
        }
        // The answer is queued on the next call: one queued in this first
        // call makes the library close the connection after it.
        if (ex.route->maxBody == 0) return MHD_YES;
        // A declared length over the bound is answered before a byte of
        // the body is read.
        if (lengths == 1 && (length.size() > 18 || std::stoull(length) > ex.route->maxBody)) {
            req.bodyState = BodyState::TooLarge;
            ex.closeAfter = true;
            return Dispatch(connection, ex);
        }
        // A declared body's bytes are held of the budget before it is read,
        // so that many bodies trickling at once cannot fill the memory.
        if (lengths == 1 && !ex.Hold(bodyBytes_, options_.bodyMemoryBytes, std::stoull(length)))
            return Plain(connection, ex, 503,
                         "busy: too many bodies are arriving at once; try again later");
        return MHD_YES;
    }

    // Runs the route's handler here, or on a worker with the connection
    // suspended until the answer is ready (the event thread goes on).
    MHD_Result Dispatch(MHD_Connection* connection, Exchange& ex) {
        Request& req = ex.request;
        if (req.bodyState == BodyState::None && ex.route->maxBody > 0)
            req.bodyState = BodyState::Whole;
        if (ex.route->runs == Runs::Inline) {
            Run(ex);
            return Queue(connection, ex);
        }
        // Refusals that need no worker are answered here, so that only
        // admitted submissions wait for one.
        if (ex.route->admit && !(routes_.*(ex.route->admit))(req, ex.response)) {
            Routes::AllowAnyOrigin(req, ex.response);
            return Queue(connection, ex);
        }
        if (Link* link = LinkOf(connection)) link->Enter(Phase::Working);
        MHD_suspend_connection(connection);
        const bool posted = pool_.Post([this, connection, &ex] {
            Run(ex);
            ex.answered = true;
            MHD_resume_connection(connection);
        });
        if (!posted) {
            ex.response.status = 503;
            ex.response.SetContent("busy: too many submissions are waiting; try again later\n",
                                   "text/plain; charset=utf-8");
            ex.answered = true;
            MHD_resume_connection(connection);
        }
        return MHD_YES;
    }

    void Run(Exchange& ex) {
        (routes_.*(ex.route->handler))(ex.request, ex.response);
        Routes::AllowAnyOrigin(ex.request, ex.response);
    }

    MHD_Result Plain(MHD_Connection* connection, Exchange& ex, int status,
                     const std::string& text) {
        ex.response.status = status;
        ex.response.SetContent(text + "\n", "text/plain; charset=utf-8");
        Routes::AllowAnyOrigin(ex.request, ex.response);
        ex.closeAfter = true;
        return Queue(connection, ex);
    }

    // The answer's body gzip-encoded when the client takes it; a page file
    // (it has an ETag) is packed once and kept.
    void Pack(Exchange& ex) {
        Response& res = ex.response;
        std::string type;
        std::string tag;
        for (const auto& [name, value] : res.headers) {
            if (SameWord(name, "Content-Type")) type = value;
            if (SameWord(name, "ETag")) tag = value;
            if (SameWord(name, "Content-Encoding")) return;
        }
        if (res.body.empty() || !Compressible(type)) return;
        res.SetHeader("Vary", "Accept-Encoding");
        if (!AcceptsGzip(ex.request)) return;
        std::string packed;
        if (!tag.empty()) {
            std::lock_guard<std::mutex> lock(packedMutex_);
            auto kept = packed_.find(tag);
            if (kept == packed_.end()) kept = packed_.emplace(tag, Gzip(res.body)).first;
            packed = kept->second;
        } else {
            packed = Gzip(res.body);
        }
        if (packed.empty()) return;
        res.body = std::move(packed);
        res.SetHeader("Content-Encoding", "gzip");
    }

    MHD_Result Queue(MHD_Connection* connection, Exchange& ex) {
        Pack(ex);
        auto* body = new std::string(std::move(ex.response.body));
        MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
            body->size(), body->data(), [](void* text) { delete static_cast<std::string*>(text); },
            body);
        if (!response) {
            delete body;
            return MHD_NO;
        }
        for (const auto& [name, value] : ex.response.headers)
            MHD_add_response_header(response, name.c_str(), value.c_str());
        if (ex.closeAfter) MHD_add_response_header(response, "Connection", "close");
        if (Link* link = LinkOf(connection)) link->Enter(Phase::Sending);
        Note(ex, body->size());
        const MHD_Result queued =
            MHD_queue_response(connection, static_cast<unsigned>(ex.response.status), response);
        MHD_destroy_response(response);
        ex.queued = true;
        return queued;
    }

    // Every answer is counted and logged as it is handed to the library.
    void Note(const Exchange& ex, size_t bytes) {
        const Request& req = ex.request;
        BoardMetrics().CountRequest(RouteOf(req.path), MethodOf(req.method), ex.response.status);
        AccessRecord r;
        clock_gettime(CLOCK_REALTIME, &r.when);
        r.client = req.remoteAddress;
        r.method = req.method;
        r.target = ex.target;
        r.status = ex.response.status;
        r.bytes = bytes;
        r.seconds = static_cast<double>(NowMs() - ex.started) / 1000;
        log_.Write(r);
    }

    static MHD_Result Collect(void* into, MHD_ValueKind, const char* key, const char* value) {
        auto* fields = static_cast<Fields*>(into);
        // Past the bound the request is refused; more need not be kept.
        if (fields->size() > kMaxHeaderFields) return MHD_NO;
        fields->emplace_back(key ? key : "", value ? value : "");
        return MHD_YES;
    }

    static std::string AddressOf(MHD_Connection* connection) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        if (!info || !info->client_addr) return "";
        char text[INET6_ADDRSTRLEN] = "";
        const sockaddr* a = info->client_addr;
        if (a->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text,
                      sizeof text);
        else if (a->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text,
                      sizeof text);
        return text;
    }

    // The library's own timeout is an idle one: a client that sends a byte
    // now and then would hold its connection for ever. The watch cuts
    // every connection past its phase's whole time (shutting its socket
    // down, which the library then sees and closes).
    void Watch() {
        std::unique_lock<std::mutex> lock(watchMutex_);
        while (!watchStopping_) {
            watchWake_.wait_for(lock, std::chrono::milliseconds(100));
            const int64_t now = NowMs();
            std::lock_guard<std::mutex> links(linksMutex_);
            for (Link* link : links_) {
                int64_t limit = 0;
                switch (link->phase.load()) {
                    case Phase::Headers:
                        limit = int64_t{options_.headerSeconds} * 1000;
                        break;
                    case Phase::Body:
                        limit = int64_t{options_.bodySeconds} * 1000;
                        break;
                    case Phase::Sending:
                        limit = int64_t{options_.sendSeconds} * 1000;
                        break;
                    case Phase::Working:
                        continue;  // the replay is bounded by its own limits
                }
                if (!link->cut && now - link->since > limit) {
                    shutdown(link->fd, SHUT_RDWR);
                    link->cut = true;
                }
            }
        }
    }

    void StopWatch() {
        {
            std::lock_guard<std::mutex> lock(watchMutex_);
            watchStopping_ = true;
        }
        watchWake_.notify_all();
        if (watch_.joinable()) watch_.join();
    }

    const ServerOptions& options_;
    Routes& routes_;
    Verifier& verifier_;
    AccessLog& log_;
    WorkerPool pool_;
    std::atomic<size_t> bodyBytes_{0};  // the bodies held by requests in flight
    MHD_Daemon* daemon_ = nullptr;
    // The packed page files by ETag: a fixed list, read once at start.
    std::mutex packedMutex_;
    std::map<std::string, std::string> packed_;
    std::mutex linksMutex_;
    std::unordered_set<Link*> links_;
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool watchStopping_ = false;
    std::thread watch_;
};

// The listening socket. SO_REUSEADDR lets a restarted board take its
// number while old connections linger; SO_REUSEPORT is never set, so a
// second board on a number in use is refused instead of sharing it.
int Listen(const ServerOptions& options, int* portNumber, std::string* error) {
    const std::string where = options.host + ":" + std::to_string(options.portNumber);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int looked = getaddrinfo(options.host.c_str(), std::to_string(options.portNumber).c_str(),
                                   &hints, &found);
    if (looked != 0 || !found) {
        *error = "cannot listen on " + where + ": " + gai_strerror(looked);
        return -1;
    }
    const int fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int problem = errno;
    if (fd >= 0) {
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(fd, found->ai_addr, found->ai_addrlen) != 0 || listen(fd, 1024) != 0) {
            problem = errno;
            close(fd);
        } else {
            sockaddr_storage bound{};
            socklen_t size = sizeof bound;
            getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
            *portNumber = ntohs(bound.ss_family == AF_INET6
                                    ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                    : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
            freeaddrinfo(found);
            return fd;
        }
    }
    freeaddrinfo(found);
    *error = "cannot listen on " + where + ": " + std::strerror(problem) +
             (problem == EADDRINUSE ? " (is another board or program serving there?)" : "");
    return -1;
}

// Room for every connection the board takes, its files and its replays'
// pipes.
void RaiseFileLimit(const ServerOptions& options) {
    rlimit l{};
    if (getrlimit(RLIMIT_NOFILE, &l) != 0) return;
    const rlim_t wanted = static_cast<rlim_t>(options.maxConnections) + 256 +
                          4 * static_cast<rlim_t>(options.workers);
    if (l.rlim_cur >= wanted) return;
    l.rlim_cur = l.rlim_max == RLIM_INFINITY || l.rlim_max >= wanted ? wanted : l.rlim_max;
    setrlimit(RLIMIT_NOFILE, &l);
}

}  // namespace

bool Serve(const ServerOptions& options, const PlayFiles& play, Store& store, Verifier& verifier,
           std::string* error) {
    AccessLog log;
    if (!options.accessLog.empty() && !log.Open(options.accessLog, error)) return false;
    RaiseFileLimit(options);
    int portNumber = 0;
    const int fd = Listen(options, &portNumber, error);
    if (fd < 0) return false;
    // Every thread started from here on leaves SIGINT and SIGTERM to the
    // wait below.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    Routes routes(options, play, store, verifier);
    HttpServer server(options, routes, verifier, log);
    if (!server.Start(fd, error)) {
        close(fd);
        return false;
    }
    // The number is named on standard error (the tests read it when they
    // asked for any free one).
    std::fprintf(stderr, "zorva-board: listening on %s:%d\n", options.host.c_str(), portNumber);
    int signal = 0;
    sigwait(&stops, &signal);
    server.Stop();
    return true;
}

}  // namespace board
