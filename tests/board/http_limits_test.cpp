// A real board against slow, many and odd clients: headers that trickle,
// a flood of header fields, many connections from one address, a second
// board on the same socket, a stop with slow pages and replays in flight,
// a board killed under its replay, and requests that bend HTTP.

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "board/gunzip.h"
#include "tests/board/board_process.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

bool SendAll(int s, const std::string& bytes) {
    return send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Everything the board sends until it closes, or until `seconds` pass.
std::string ReadToEnd(int s, int seconds = 5) {
    timeval wait{seconds, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string answer;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    return answer;
}

// One request as written, and the whole answer (the request asks the
// board to close after it).
std::string Exchange(int portNumber, const std::string& request, const char* source = "127.0.0.1") {
    const int s = ConnectToBoard(portNumber, source);
    if (s < 0) return "";
    std::string answer;
    if (SendAll(s, request)) answer = ReadToEnd(s);
    close(s);
    return answer;
}

// Whether the board has closed this connection (or sent an answer).
bool ClosedByBoard(int s) {
    char c;
    const ssize_t n = recv(s, &c, 1, MSG_DONTWAIT);
    return n == 0 || n > 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A field of /proc/PID/status in kB, or -1.
long StatusKb(pid_t pid, const std::string& field) {
    const std::string status = Slurp("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find(field + ":");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + field.size() + 1);
}

// The processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (!proc) return children;
    while (dirent* e = readdir(proc)) {
        const pid_t pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            children.push_back(pid);
    }
    closedir(proc);
    return children;
}

// Alive: not gone and not a zombie waiting for a parent to reap it.
bool Alive(pid_t pid) {
    const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// A replay that hangs: it stands in for zorva-headless and never answers.
std::string HangingReplay(const TempDir& dir) {
    const std::string path = dir.File("hang.sh");
    WriteFileBytes(path, "#!/bin/sh\nexec sleep 100\n");
    chmod(path.c_str(), 0700);
    return path;
}

// Posts a recording on a thread of its own; the status, or 0 when the
// board went away first.
class Submission {
public:
    explicit Submission(int portNumber)
        : thread_([this, portNumber] {
              httplib::Client client("127.0.0.1", portNumber);
              client.set_read_timeout(120, 0);
              if (auto res = client.Post("/api/runs", Fixture(), "text/plain"))
                  status_ = res->status;
          }) {}
    ~Submission() {
        if (thread_.joinable()) thread_.join();
    }
    int status() {
        if (thread_.joinable()) thread_.join();
        return status_;
    }

private:
    std::atomic<int> status_{0};
    std::thread thread_;
};

// The replay the board started, once it runs (within 10 s), or 0.
pid_t ReplayOf(pid_t board) {
    for (int i = 0; i < 200; ++i) {
        for (pid_t child : ChildrenOf(board))
            if (Slurp("/proc/" + std::to_string(child) + "/comm").rfind("sleep", 0) == 0)
                return child;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

std::vector<std::string> BoardOptions(const TempDir& dir, std::vector<std::string> more) {
    std::vector<std::string> options = {"--database", "sqlite:" + dir.File("board.sqlite"),
                                        "--max-submissions-per-minute", "1000"};
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

// Clients that send a header line now and then are cut off after the
// header time, however long they keep sending; meanwhile, more of them
// than a thread each could serve, an ordinary GET is answered at once.
TEST(BoardHttpLimits, CutsHeaderTricklersAndServesOthersMeanwhile) {
    TempDir dir;
    BoardProcess board(BoardOptions(dir, {"--header-seconds", "2", "--read-timeout", "5"}));
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    std::vector<int> slow;
    for (int i = 0; i < 24; ++i) {
        const int s = ConnectToBoard(board.portNumber());
        ASSERT_GE(s, 0);
        ASSERT_TRUE(SendAll(s, "GET /api/board HTTP/1.1\r\nHost: x\r\n"));
        slow.push_back(s);
    }
    const auto start = Clock::now();
    std::vector<bool> cut(slow.size(), false);
    std::vector<double> cutAfter(slow.size(), 0);
    bool answered = false;
    auto allCut = [&] { return std::find(cut.begin(), cut.end(), false) == cut.end(); };
    while (Clock::now() - start < std::chrono::seconds(8) && !(answered && allCut())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (size_t i = 0; i < slow.size(); ++i) {
            if (cut[i]) continue;
            if (ClosedByBoard(slow[i]) || !SendAll(slow[i], "X-Slow: 1\r\n")) {
                cut[i] = true;
                cutAfter[i] = std::chrono::duration<double>(Clock::now() - start).count();
            }
        }
        if (!answered) {
            httplib::Client client("127.0.0.1", board.portNumber());
            client.set_read_timeout(1, 0);
            client.set_connection_timeout(1, 0);
            const auto res = client.Get("/api/board");
            ASSERT_TRUE(res) << "an ordinary GET was not answered within 1 s";
            EXPECT_EQ(res->status, 200);
            answered = true;
        }
    }
    for (size_t i = 0; i < slow.size(); ++i) {
        EXPECT_TRUE(cut[i]) << "trickler " << i << " still connected after 8 s";
        EXPECT_LT(cutAfter[i], 4.0) << "trickler " << i;
        close(slow[i]);
    }
}

// A connection carries one request after another: the header time starts
// again with each.
TEST(BoardHttpLimits, KeepsAConnectionForTheNextRequest) {
    TempDir dir;
    BoardProcess board(BoardOptions(dir, {"--header-seconds", "1"}));
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    const int s = ConnectToBoard(board.portNumber());
    ASSERT_GE(s, 0);
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        ASSERT_TRUE(SendAll(s, "GET /api/board HTTP/1.1\r\nHost: x\r\n\r\n")) << i;
    }
    ASSERT_TRUE(SendAll(s, "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    const std::string answers = ReadToEnd(s);
    close(s);
    size_t count = 0;
    for (size_t at = answers.find("HTTP/1.1 200"); at != std::string::npos;
         at = answers.find("HTTP/1.1 200", at + 1))
        ++count;
    EXPECT_EQ(count, 4u) << answers;
}

// Ten megabytes of short header fields: the board answers 431 or closes,
// and its memory stays bounded.
TEST(BoardHttpLimits, BoundsAFloodOfHeaderFields) {
    TempDir dir;
    BoardProcess board(BoardOptions(dir, {}));
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    const long before = StatusKb(board.pid(), "VmRSS");
    ASSERT_GT(before, 0);
    const int s = ConnectToBoard(board.portNumber());
    ASSERT_GE(s, 0);
    ASSERT_TRUE(SendAll(s, "GET /api/board HTTP/1.1\r\nHost: x\r\n"));
    std::string chunk;
    for (int i = 0; i < 8192; ++i) chunk += "X-a: b\r\n";  // 64 kB
    size_t sent = 0;
    while (sent < (size_t{10} << 20) && SendAll(s, chunk)) sent += chunk.size();
    const std::string answer = ReadToEnd(s, 3);
    close(s);
    EXPECT_TRUE(answer.empty() || answer.rfind("HTTP/1.1 431", 0) == 0) << answer.substr(0, 200);
    EXPECT_LT(sent, size_t{10} << 20) << "the board took ten megabytes of headers";
    const long peak = StatusKb(board.pid(), "VmHWM");
    EXPECT_LT(peak - before, 16 * 1024)
        << "resident memory grew from " << before << " to " << peak << " kB";
    httplib::Client client("127.0.0.1", board.portNumber());
    const auto res = client.Get("/api/board");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

// At most --connections-per-address from one address; another address is
// still served.
TEST(BoardHttpLimits, CapsConnectionsPerAddress) {
    TempDir dir;
    BoardProcess board(BoardOptions(dir, {"--connections-per-address", "4"}));
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    std::vector<int> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(ConnectToBoard(board.portNumber()));
        ASSERT_GE(idle.back(), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // all accepted
    const std::string get = "GET /api/board HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(Exchange(board.portNumber(), get, "127.0.0.1"), "") << "a fifth was served";
    EXPECT_EQ(Exchange(board.portNumber(), get, "127.0.0.2").rfind("HTTP/1.1 200", 0), 0u);
    for (int s : idle) close(s);
    // Once they are gone, the address is served again.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Exchange(board.portNumber(), get, "127.0.0.1").rfind("HTTP/1.1 200", 0), 0u);
}

// Bodies arriving at once share a bound of memory: one that would pass it
// is answered 503 before its body is read, and room comes back when the
// others end.
TEST(BoardHttpLimits, BoundsTheBodiesArrivingAtOnce) {
    TempDir dir;
    BoardProcess board(BoardOptions(dir, {"--body-memory", "1"}));
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    const std::string head =
        "POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
        "Content-Length: 800000\r\n\r\n";
    const int first = ConnectToBoard(board.portNumber());
    ASSERT_TRUE(SendAll(first, head + std::string(1000, 'r')));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int second = ConnectToBoard(board.portNumber(), "127.0.0.2");
    ASSERT_TRUE(SendAll(second, head));
    const std::string refused = ReadToEnd(second, 3);
    close(second);
    EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
    EXPECT_NE(refused.find("too many bodies"), std::string::npos) << refused;
    close(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string taken =
        Exchange(board.portNumber(),
                 "POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
                 "Content-Length: 16\r\nConnection: close\r\n\r\nrecording 1\nfly\n");
    EXPECT_EQ(taken.rfind("HTTP/1.1 422", 0), 0u) << taken;
}

// Submissions waiting for a worker are bounded: past the bound one is
// answered 503 at once; and those waiting are answered on a stop.
TEST(BoardHttpLimits, BoundsTheSubmissionsWaitingForAWorker) {
    TempDir dir;
    auto board = std::make_unique<BoardProcess>(
        BoardOptions(dir, {"--headless", HangingReplay(dir), "--workers", "1",
                           "--waiting-submissions", "1"}),
        dir.path());
    ASSERT_NE(board->portNumber(), 0) << board->errors();
    Submission running(board->portNumber());
    ASSERT_NE(ReplayOf(board->pid()), 0) << "the replay did not start";
    Submission waiting(board->portNumber());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = Clock::now();
    const std::string refused =
        Exchange(board->portNumber(),
                 "POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
                 "Content-Length: 16\r\nConnection: close\r\n\r\nrecording 1\nfly\n");
    EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
    EXPECT_NE(refused.find("busy"), std::string::npos) << refused;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    board->Kill(SIGTERM);
    EXPECT_EQ(running.status(), 503);
    EXPECT_EQ(waiting.status(), 503);
}

// A second board on a socket in use refuses to start, saying why, and the
// first keeps every request.
TEST(BoardHttpLimits, ASecondBoardOnTheSameSocketRefusesToStart) {
    TempDir dir;
    BoardProcess first(BoardOptions(dir, {}));
    ASSERT_NE(first.portNumber(), 0) << first.errors();
    BoardProcess second({"--database", "sqlite:" + dir.File("other.sqlite"), "--listen",
                         "127.0.0.1:" + std::to_string(first.portNumber())});
    EXPECT_EQ(second.portNumber(), 0) << "two boards listen on one socket";
    EXPECT_NE(second.errors().find("Address already in use"), std::string::npos) << second.errors();
    ASSERT_EQ(Exchange(first.portNumber(),
                       "POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
                       "Content-Length: 16\r\nConnection: close\r\n\r\nrecording 1\nfly\n")
                  .rfind("HTTP/1.1 422", 0),
              0u);
}

// The page's files beside its page, script and wasm, which the board
// reads at start: the manifest, its icons and the service worker.
bool WriteRestOfThePage(const TempDir& dir) {
    return WriteFileBytes(dir.File("web/manifest.webmanifest"), "{}") &&
           WriteFileBytes(dir.File("web/service_worker.js"), "//") &&
           WriteFileBytes(dir.File("web/icon-192.png"), "png") &&
           WriteFileBytes(dir.File("web/icon-512.png"), "png");
}

// SIGTERM ends the board within 10 s though a page is read slowly, a
// client trickles its headers and a replay hangs; the replay ends with it
// and its submission is not stored.
TEST(BoardHttpLimits, StopsSoonWithSlowClientsAndReplaysInFlight) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("web").c_str(), 0700), 0);
    ASSERT_TRUE(WriteFileBytes(dir.File("web/index.html"), "<html></html>"));
    ASSERT_TRUE(WriteFileBytes(dir.File("web/zorva.js"), "//"));
    ASSERT_TRUE(WriteFileBytes(dir.File("web/zorva.wasm"), std::string(16 << 20, 'w')));
    ASSERT_TRUE(WriteRestOfThePage(dir));
    auto board = std::make_unique<BoardProcess>(
        BoardOptions(dir, {"--play-dir", dir.File("web"), "--headless", HangingReplay(dir)}),
        dir.path());
    ASSERT_NE(board->portNumber(), 0) << board->errors();
    const pid_t pid = board->pid();
    // A reader that takes a little of the wasm now and then.
    const int reader = ConnectToBoard(board->portNumber());
    ASSERT_TRUE(SendAll(reader, "GET /play/zorva.wasm HTTP/1.1\r\nHost: x\r\n\r\n"));
    std::atomic<bool> reading{true};
    std::thread slowReader([&] {
        char buffer[512];
        while (reading && recv(reader, buffer, sizeof buffer, MSG_DONTWAIT) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    const int trickler = ConnectToBoard(board->portNumber());
    ASSERT_TRUE(SendAll(trickler, "GET / HTTP/1.1\r\n"));
    Submission submission(board->portNumber());
    const pid_t replay = ReplayOf(pid);
    ASSERT_NE(replay, 0) << "the replay did not start";

    const auto start = Clock::now();
    board->Kill(SIGTERM);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    reading = false;
    slowReader.join();
    close(reader);
    close(trickler);
    EXPECT_LT(seconds, 10.0);
    EXPECT_NE(submission.status(), 201);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(Alive(replay)) << "the replay outlived its board";
    // Nothing of the cut submission was stored.
    board = std::make_unique<BoardProcess>(BoardOptions(dir, {}), dir.path());
    ASSERT_NE(board->portNumber(), 0) << board->errors();
    httplib::Client client("127.0.0.1", board->portNumber());
    const auto res = client.Get("/api/board");
    ASSERT_TRUE(res);
    EXPECT_NE(res->body.find("\"total\":0"), std::string::npos) << res->body;
}

// A board killed with SIGKILL takes its replay with it.
TEST(BoardHttpLimits, AReplayDiesWithItsKilledBoard) {
    TempDir dir;
    BoardProcess board(BoardOptions(dir, {"--headless", HangingReplay(dir)}), dir.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    Submission submission(board.portNumber());
    const pid_t replay = ReplayOf(board.pid());
    ASSERT_NE(replay, 0) << "the replay did not start";
    board.Kill(SIGKILL);
    bool gone = false;
    for (int i = 0; i < 40 && !gone; ++i) {
        gone = !Alive(replay);
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(gone) << "replay " << replay << " outlived its board";
    if (!gone) kill(replay, SIGKILL);
    EXPECT_EQ(submission.status(), 0);
}

// The body of a whole answer (Content-Length framed, as the board sends it).
std::string BodyOf(const std::string& answer) {
    const size_t at = answer.find("\r\n\r\n");
    return at == std::string::npos ? "" : answer.substr(at + 4);
}

// Text answers go out gzip-encoded to a client that takes gzip, the same
// bytes once unpacked; not to one that refuses it, and never the wasm.
TEST(BoardHttpLimits, SendsTextGzipEncodedToClientsThatTakeIt) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("web").c_str(), 0700), 0);
    ASSERT_TRUE(WriteFileBytes(dir.File("web/index.html"), "<html>" + std::string(900, 'p')));
    ASSERT_TRUE(WriteFileBytes(dir.File("web/zorva.js"), "let a = 1;\n" + std::string(900, ';')));
    ASSERT_TRUE(WriteFileBytes(dir.File("web/zorva.wasm"), std::string(900, 'w')));
    ASSERT_TRUE(WriteRestOfThePage(dir));
    BoardProcess board(BoardOptions(dir, {"--play-dir", dir.File("web")}), dir.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    auto get = [&](const std::string& path, const std::string& accept) {
        return Exchange(board.portNumber(), "GET " + path + " HTTP/1.1\r\nHost: x\r\n" + accept +
                                                "Connection: close\r\n\r\n");
    };
    for (const char* path : {"/", "/api/board", "/play/zorva.js", "/play/zorva.js"}) {
        const std::string plain = get(path, "");
        ASSERT_EQ(plain.rfind("HTTP/1.1 200", 0), 0u) << plain;
        EXPECT_EQ(plain.find("Content-Encoding"), std::string::npos) << path;
        const std::string packed = get(path, "Accept-Encoding: deflate, gzip\r\n");
        EXPECT_NE(packed.find("Content-Encoding: gzip"), std::string::npos) << packed;
        std::string unpacked;
        ASSERT_EQ(board::Gunzip(BodyOf(packed), 1 << 20, &unpacked), board::GunzipResult::Ok)
            << path;
        EXPECT_EQ(unpacked, BodyOf(plain)) << path;
        EXPECT_EQ(get(path, "Accept-Encoding: gzip;q=0\r\n").find("Content-Encoding"),
                  std::string::npos)
            << path;
    }
    EXPECT_EQ(get("/play/zorva.wasm", "Accept-Encoding: gzip\r\n").find("Content-Encoding"),
              std::string::npos);
}

struct OddRequest {
    const char* name;
    std::string request;
    const char* status;  // the answer's first line starts with it
    const char* part;    // and the answer holds this
};

std::string Post(const std::string& headers, const std::string& body = "recording 1\nfly\n") {
    return "POST /api/runs HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

const OddRequest kOdd[] = {
    {"MediaTypeInCapitals", Post("Content-Type: TEXT/PLAIN\r\nContent-Length: 16\r\n"),
     "HTTP/1.1 422", "bad recording"},
    {"MediaTypeWithParameters",
     Post("Content-Type: Text/Plain ; charset=utf-8\r\nContent-Length: 16\r\n"), "HTTP/1.1 422",
     "bad recording"},
    {"OctetStreamInCapitals",
     Post("Content-Type: Application/Octet-Stream\r\nContent-Length: 16\r\n"), "HTTP/1.1 422",
     "bad recording"},
    {"OtherMediaType", Post("Content-Type: text/html\r\nContent-Length: 16\r\n"), "HTTP/1.1 415",
     "application/octet-stream"},
    {"TwoDifferentContentLengths",
     Post("Content-Type: text/plain\r\nContent-Length: 16\r\nContent-Length: 3\r\n"),
     "HTTP/1.1 400", "Content-Length"},
    {"TheSameContentLengthTwice",
     Post("Content-Type: text/plain\r\nContent-Length: 16\r\nContent-Length: 16\r\n"),
     "HTTP/1.1 400", "Content-Length"},
    {"ContentLengthWithLetters", Post("Content-Type: text/plain\r\nContent-Length: 12abc\r\n"),
     "HTTP/1.1 400", ""},
    {"NegativeContentLength", Post("Content-Type: text/plain\r\nContent-Length: -16\r\n"),
     "HTTP/1.1 400", ""},
    {"UnknownContentEncoding",
     Post("Content-Type: text/plain\r\nContent-Encoding: br\r\nContent-Length: 16\r\n"),
     "HTTP/1.1 415", "unknown Content-Encoding"},
    {"IdentityContentEncoding",
     Post("Content-Type: text/plain\r\nContent-Encoding: identity\r\nContent-Length: 16\r\n"),
     "HTTP/1.1 422", "bad recording"},
    {"PutOnTheRuns", "PUT /api/runs HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
     "HTTP/1.1 405", "Allow: POST"},
    {"DeleteOnTheBoard", "DELETE /api/board HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
     "HTTP/1.1 405", "Allow: GET, HEAD"},
    {"PostOnARun", "POST /api/runs/3 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
     "HTTP/1.1 405", "Allow: GET, HEAD"},
    {"MadeUpMethodOnThePage", "BREW / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
     "HTTP/1.1 405", "Allow: GET, HEAD"},
    {"UnknownPath", "GET /api/nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
     "HTTP/1.1 404", ""},
    {"HeadOfTheBoard", "HEAD /api/board HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
     "HTTP/1.1 200", "application/json"},
};

void PrintTo(const OddRequest& c, std::ostream* os) { *os << c.name; }

class OddRequestTest : public ::testing::TestWithParam<OddRequest> {};

TEST_P(OddRequestTest, IsAnsweredAsHttpSays) {
    const OddRequest& c = GetParam();
    TempDir dir;
    BoardProcess board(BoardOptions(dir, {}), dir.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    const std::string answer = Exchange(board.portNumber(), c.request);
    EXPECT_EQ(answer.rfind(c.status, 0), 0u) << answer;
    EXPECT_NE(answer.find(c.part), std::string::npos) << answer;
}

INSTANTIATE_TEST_SUITE_P(Cases, OddRequestTest, ::testing::ValuesIn(kOdd),
                         [](const ::testing::TestParamInfo<OddRequest>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
