// What an operator and a moderator do with a real board, over SQLite and
// over a real PostgreSQL server: its health and metrics, its access log
// under hostile requests, hiding and showing a run from the command line
// while the board serves, and a backup taken while it serves restored into
// a fresh database (sqlite3 .backup and VACUUM INTO; pg_dump and
// pg_restore), where a new board answers as the old one did.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/board/board_process.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

// An answer as the tests compare it. Status stays 0 when no HTTP answer came at all, so a check
// against 200 or 404 fails plainly instead of reading a missing result.
struct Reply {
    int status = 0;
    std::string text;
    json body;
};

Reply Get(int portNumber, const std::string& path) {
    httplib::Client client("127.0.0.1", portNumber);
    client.set_read_timeout(30, 0);
    Reply r;
    if (auto res = client.Get(path.c_str())) {
        r.status = res->status;
        r.text = res->body;
        // The third argument turns exceptions off: text that is not JSON, such as "ok\n" from
        // /healthz, leaves a discarded value here, while the text field still holds it as
        // received.
        r.body = json::parse(res->body, nullptr, false);
    }
    return r;
}

Reply Post(int portNumber, const std::string& body) {
    httplib::Client client("127.0.0.1", portNumber);
    // Twice the wait of Get, since a submission is answered only after it has been proven and
    // stored, and others may be ahead of it.
    client.set_read_timeout(60, 0);
    Reply r;
    if (auto res = client.Post("/api/runs", body, "text/plain")) {
        r.status = res->status;
        r.text = res->body;
        r.body = json::parse(res->body, nullptr, false);
    }
    return r;
}

// The end of a command: its exit status, 127 when the program could not be run, or -1 when the
// pipe failed or a signal ended it.
struct Ran {
    int status = -1;
    std::string output;  // standard output and error
};

// A program with its arguments, no shell between.
Ran Command(const std::vector<std::string>& args) {
    int out[2];
    Ran ran;
    if (pipe(out) != 0) return ran;
    std::vector<char*> argv;
    // execvp takes pointers to writable characters, so the arguments are copied. argv points into
    // these strings, and the copy must not be resized or destroyed before the exec.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        // Error output goes into the same pipe, so a test can look for a message without knowing
        // which of the two streams carried it.
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        execvp(argv[0], argv.data());
        // Reached only when execvp failed. _exit leaves out the exit handlers and buffered output
        // that the child inherited from the test process, which would otherwise run or be printed
        // twice.
        _exit(127);
    }
    // The parent has to give up its own write end. While one is open the read below never sees the
    // end of the output and the loop would hang.
    close(out[1]);
    char buffer[4096];
    ssize_t n;
    // The output is drained before waitpid: a child that fills the pipe blocks in its write and
    // would never exit if the parent were already waiting for it.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        ran.output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// Runs the board's program as a one-off command and waits for it to end, unlike Start, which
// leaves one serving.
Ran Board(std::vector<std::string> args) {
    args.insert(args.begin(), ZORVA_BOARD_PATH);
    return Command(args);
}

// One sample's value from /metrics, -1 when it is not there.
double Sample(const std::string& metrics, const std::string& series) {
    // The space added to the name makes the match cover the whole series:
    // "zorva_board_proof_queue" finds "zorva_board_proof_queue 3" but no longer name that begins
    // alike. rfind with position 0 looks at the start of the line only.
    std::istringstream lines(metrics);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(series + " ", 0) == 0) return std::stod(line.substr(series.size() + 1));
    return -1;
}

// The database of one test; Sql asks it with its own command-line client.
class Database : public BoardDatabase {
public:
    using BoardDatabase::BoardDatabase;

    // The psql options leave out the startup file, alignment, headers and notices, so a one-column
    // query gives bare lines from both clients and the tests can compare one text, such as "0\n".
    // The exit status is dropped; an error shows up as text in the result.
    std::string Sql(const std::string& statement) const {
        return postgres()
                   ? Command({"psql", "-X", "-A", "-t", "-q", "-d", url(), "-c", statement}).output
                   : Command({"sqlite3", file(), statement}).output;
    }
};

// Runs each of its tests once per store: the parameter is true for PostgreSQL and false for
// SQLite.
class OperationsTest : public ::testing::TestWithParam<bool> {
protected:
    // An empty URL means there is no database to test with. The fatal check here keeps the test
    // body from running, and problem() goes into the message.
    void SetUp() override { ASSERT_FALSE(db_.url().empty()) << db_.problem(); }

    // Starts a board on the test's database. The submission limit is raised to 1000 a minute so
    // that the tests' quick posts are not turned away for their rate. A port of 0 means it did not
    // start; that is recorded as a failure, but the object is returned all the same.
    std::unique_ptr<BoardProcess> Start(std::vector<std::string> more = {}) {
        std::vector<std::string> options = {"--database", db_.url(), "--max-submissions-per-minute",
                                            "1000"};
        options.insert(options.end(), more.begin(), more.end());
        auto board = std::make_unique<BoardProcess>(options, db_.dir().path());
        EXPECT_NE(board->portNumber(), 0) << board->errors();
        return board;
    }

    // Outlives the boards a test starts, as those are locals of the test body and go before the
    // fixture's members do.
    Database db_{GetParam()};
};

TEST_P(OperationsTest, HealthAndMetricsFollowTheBoard) {
    auto board = Start();
    const int portNumber = board->portNumber();
    const Reply health = Get(portNumber, "/healthz");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.text, "ok\n");

    // Fatal, because the duplicate and the lookup of run 1 below both need this first run in the
    // store.
    ASSERT_EQ(Post(portNumber, Fixture()).status, 201);
    EXPECT_EQ(Post(portNumber, Fixture()).status, 409);
    EXPECT_EQ(Post(portNumber, "not a recording\n").status, 422);
    EXPECT_EQ(Get(portNumber, "/api/runs/1").status, 200);
    EXPECT_EQ(Get(portNumber, "/api/runs/99").status, 404);
    EXPECT_EQ(Get(portNumber, "/api/runs/12345/../../etc/passwd").status, 404);

    // Paths of every kind add no series: their routes come from a fixed list.
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(Get(portNumber, "/guess" + n).status, 404);
        EXPECT_EQ(Get(portNumber, "/api/runs/" + n + "/x" + n).status, 404);
    }
    const Reply metrics = Get(portNumber, "/metrics");
    ASSERT_EQ(metrics.status, 200);
    const std::string& m = metrics.text;
    const std::string requests = "zorva_board_requests_total";
    EXPECT_EQ(Sample(m, requests + R"({route="/api/runs",method="POST",status="201"})"), 1) << m;
    EXPECT_EQ(Sample(m, requests + R"({route="/api/runs",method="POST",status="409"})"), 1) << m;
    EXPECT_EQ(Sample(m, requests + R"({route="/api/runs/{id}",method="GET",status="200"})"), 1);
    // Only /api/runs/99 is counted here. The path with dots in it falls under "/api/other" below.
    EXPECT_EQ(Sample(m, requests + R"({route="/api/runs/{id}",method="GET",status="404"})"), 1);
    EXPECT_EQ(Sample(m, requests + R"({route="/healthz",method="GET",status="200"})"), 1);
    // The duplicate is refused on its hash, before any replay.
    EXPECT_EQ(Sample(m, R"(zorva_board_proofs_total{outcome="proved"})"), 1);
    // The text that is no recording gets as far as a proof and fails there, which gives one
    // refused beside the one proved.
    EXPECT_EQ(Sample(m, R"(zorva_board_proofs_total{outcome="refused"})"), 1);
    EXPECT_EQ(Sample(m, R"(zorva_board_refusals_total{reason="duplicate"})"), 1);
    EXPECT_EQ(Sample(m, R"(zorva_board_refusals_total{reason="bad_recording"})"), 1);
    // Two replays were timed, the proved one and the refused one; the duplicate adds none.
    EXPECT_EQ(Sample(m, "zorva_board_replay_seconds_count"), 2);
    EXPECT_GT(Sample(m, "zorva_board_replay_seconds_sum"), 0);
    EXPECT_EQ(Sample(m, "zorva_board_proof_queue"), 0);
    EXPECT_EQ(Sample(m, "zorva_board_database_errors_total"), 0);
    EXPECT_NE(m.find("# TYPE zorva_board_replay_seconds histogram\n"), std::string::npos);
    EXPECT_EQ(Sample(m, requests + R"({route="other",method="GET",status="404"})"), 40);
    // The forty /api/runs/N/xN paths and the one that climbs to /etc/passwd make 41.
    EXPECT_EQ(Sample(m, requests + R"({route="/api/other",method="GET",status="404"})"), 41);
    EXPECT_EQ(m.find("guess"), std::string::npos);
    int series = 0;
    for (size_t at = m.find(requests + "{"); at != std::string::npos;
         at = m.find(requests + "{", at + 1))
        ++series;
    // Three for posts to /api/runs (201, 409, 422), two for /api/runs/{id} (200, 404), and one
    // each for /healthz, "other" and "/api/other". The /metrics request being answered is not yet
    // in its own count.
    EXPECT_EQ(series, 8) << m;

    // The rest needs a database server that can be stopped apart from the board, which SQLite does
    // not have.
    if (!db_.postgres()) return;
    // The database goes away: the board says so and counts the failures.
    db_.server().Crash();
    const Reply down = Get(portNumber, "/healthz");
    EXPECT_EQ(down.status, 503) << down.text;
    EXPECT_EQ(Get(portNumber, "/api/board").status, 503);
    // The health check and the board request each failed on the database, hence at least 2. It
    // also shows that /metrics still answers with the database gone.
    EXPECT_GE(Sample(Get(portNumber, "/metrics").text, "zorva_board_database_errors_total"), 2);
}

TEST_P(OperationsTest, HidesAndShowsARunWhileTheBoardServes) {
    auto board = Start();
    const int portNumber = board->portNumber();
    const Reply a = Post(portNumber, FixtureNamed('A'));
    const Reply b = Post(portNumber, FixtureNamed('B'));
    ASSERT_EQ(a.status, 201) << a.text;
    ASSERT_EQ(b.status, 201) << b.text;
    // The ids are taken from the answers, as the commands and paths below need them as text.
    const std::string aId = std::to_string(a.body["id"].get<int64_t>());
    const std::string bId = std::to_string(b.body["id"].get<int64_t>());
    ASSERT_EQ(Get(portNumber, "/api/board").body["total"], 2);

    // The command is a process of its own that shares only the database with the serving board, so
    // the checks after it show that the board picks the change up without a restart.
    Ran ran =
        Board({"hide", aId, "--reason", "inhuman aim", "--by", "anna", "--database", db_.url()});
    ASSERT_EQ(ran.status, 0) << ran.output;
    // Off the board and its places at once, for the board serving meanwhile.
    const json listed = Get(portNumber, "/api/board").body;
    EXPECT_EQ(listed["total"], 1);
    ASSERT_EQ(listed["entries"].size(), 1u);
    EXPECT_EQ(listed["entries"][0]["name"], "BTESTER");
    EXPECT_EQ(listed["entries"][0]["place"], 1);
    EXPECT_EQ(Get(portNumber, "/api/runs/" + bId).body["entries"][0]["place"], 1);
    EXPECT_EQ(Get(portNumber, "/").text.find("ATESTER"), std::string::npos);
    // Still in the store, and saying why.
    const json hidden = Get(portNumber, "/api/runs/" + aId).body;
    EXPECT_EQ(hidden["hidden"], true);
    EXPECT_EQ(hidden["hidden_reason"], "inhuman aim");
    EXPECT_FALSE(hidden["hidden_at"].get<std::string>().empty());
    EXPECT_FALSE(hidden.contains("recording"));
    ASSERT_EQ(hidden["entries"].size(), 1u);
    EXPECT_EQ(hidden["entries"][0]["name"], "ATESTER");
    // A hidden run has no place, so the field is left out rather than set to 0 or an old value.
    EXPECT_FALSE(hidden["entries"][0].contains("place"));
    EXPECT_EQ(Get(portNumber, "/api/runs/" + aId + "/recording").status, 404);
    EXPECT_EQ(Get(portNumber, "/api/runs/" + bId).body["hidden"], false);
    // Sending it again does not bring it back.
    EXPECT_EQ(Post(portNumber, FixtureNamed('A')).status, 409);
    // A game submitted meanwhile is placed among the shown runs only.
    const Reply c = Post(portNumber, FixtureNamed('C'));
    ASSERT_EQ(c.status, 201) << c.text;
    // Only B is shown ahead of C, so C is second. Once A is back, the same run stands third.
    EXPECT_EQ(c.body["rounds"][0]["place"], 2);

    ran = Board({"hide", aId, "--reason", "again", "--database", db_.url()});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.output.find("hidden already"), std::string::npos) << ran.output;

    ran = Board({"unhide", aId, "--by", "ben", "--database", db_.url()});
    ASSERT_EQ(ran.status, 0) << ran.output;
    const json back = Get(portNumber, "/api/board").body;
    EXPECT_EQ(back["total"], 3);
    EXPECT_EQ(back["entries"][0]["name"], "ATESTER");
    EXPECT_EQ(back["entries"][2]["name"], "CTESTER");
    EXPECT_EQ(back["entries"][2]["place"], 3);
    EXPECT_EQ(Get(portNumber, "/api/runs/" + aId).body["hidden"], false);
    EXPECT_EQ(Get(portNumber, "/api/runs/" + aId + "/recording").text, FixtureNamed('A'));
    // The run is shown already, so a second unhide fails, just as the second hide did.
    EXPECT_EQ(Board({"unhide", aId, "--database", db_.url()}).status, 1);

    // Who, what and why, in order.
    EXPECT_EQ(db_.Sql("SELECT run_id || '|' || action || '|' || reason || '|' || moderator"
                      " FROM moderation_log ORDER BY id"),
              aId + "|hide|inhuman aim|anna\n" + aId + "|unhide||ben\n");
}

TEST_P(OperationsTest, RefusesAWrongModerationCommand) {
    auto board = Start();
    ASSERT_EQ(Post(board->portNumber(), Fixture()).status, 201);
    const std::string url = db_.url();
    // Status 2 stands for arguments refused as written, status 1 for a well-formed command that
    // could not be carried out: no such run, nothing to unhide, an unsupported database URL. The
    // limits are tried one step beyond: an id of 19 digits against 18, a reason of 501 bytes
    // against 500.
    const struct {
        std::vector<std::string> args;
        int status;
        // A piece of the message, looked for anywhere in the command's output.
        const char* says;
    } cases[] = {
        {{"hide", "1", "--database", url}, 2, "hide needs --reason"},
        {{"hide", "1", "--reason", "", "--database", url}, 2, "hide needs --reason"},
        {{"hide", "1x", "--reason", "r", "--database", url}, 2, "1 to 18 digits"},
        {{"hide", "0", "--reason", "r", "--database", url}, 2, "1 to 18 digits"},
        {{"hide", "1234567890123456789", "--reason", "r", "--database", url}, 2, "18 digits"},
        {{"hide", "1", "--reason", "two\nlines", "--database", url}, 2, "printable"},
        {{"hide", "1", "--reason", std::string(501, 'r'), "--database", url}, 2, "500 bytes"},
        {{"hide", "1", "--reason", "r", "--by", "x\x1b[2J", "--database", url}, 2, "printable"},
        {{"hide", "1", "--reason", "r", "--sort", "x", "--database", url}, 2, "unknown option"},
        {{"hide", "1", "--reason"}, 2, "needs a value"},
        {{"hide", "999", "--reason", "r", "--database", url}, 1, "there is no run 999"},
        {{"unhide", "1", "--database", url}, 1, "not hidden already"},
        {{"hide", "1", "--reason", "r", "--database", "mysql://x"}, 1, "sqlite:FILE"},
    };
    for (const auto& c : cases) {
        const Ran ran = Board(c.args);
        // The message reads args[1], so a case added to the table needs at least two arguments.
        EXPECT_EQ(ran.status, c.status) << c.args[0] << " " << c.args[1] << ": " << ran.output;
        EXPECT_NE(ran.output.find(c.says), std::string::npos) << ran.output;
    }
    // None of them touched the board.
    EXPECT_EQ(Get(board->portNumber(), "/api/board").body["total"], 1);
    // A refused command must not leave a trace in the moderation log either.
    EXPECT_EQ(db_.Sql("SELECT COUNT(*) FROM moderation_log"), "0\n");
}

// What a board answers about every run it holds, as text.
std::string BoardAnswers(int portNumber) {
    std::string answers = Get(portNumber, "/api/board?limit=100").text;
    // The backup test stores four runs at most, so ids 5 and 6 bring in the answer for a missing
    // run, and a copy holding a run too many would differ there.
    for (int id = 1; id <= 6; ++id) {
        const std::string run = "/api/runs/" + std::to_string(id);
        answers += run + " " + Get(portNumber, run).text + Get(portNumber, run + "/recording").text;
    }
    return answers;
}

// Copies of the database taken while the board serves, one of them while
// a submission is being proven and stored.
std::vector<std::string> BackUpWhileServing(Database& db, int portNumber, std::string* before,
                                            std::string* after) {
    *before = BoardAnswers(portNumber);
    std::vector<std::string> copies;
    // Runs alongside the copying, so a copy may or may not hold run D. The checks up to the join
    // do not return early: leaving with this thread unjoined would end the whole test program.
    std::thread busy([portNumber] { EXPECT_EQ(Post(portNumber, FixtureNamed('D')).status, 201); });
    Ran ran;
    if (db.postgres()) {
        const std::string dump = db.dir().File("board.dump");
        // pg_restore reads the custom format but not a plain SQL dump, which is why the format is
        // named.
        ran = Command({"pg_dump", "--format=custom", "--file", dump, "--dbname", db.url()});
        EXPECT_EQ(ran.status, 0) << ran.output;
        ran = Command({"psql", "-X", "-q", "-d", db.url(), "-c", "CREATE DATABASE restored"});
        EXPECT_EQ(ran.status, 0) << ran.output;
        // Swaps the last part of the URL, the database name: what ends in "/name" ends in
        // "/restored", on the same server.
        const std::string restored = db.url().substr(0, db.url().rfind('/')) + "/restored";
        // Without --exit-on-error pg_restore goes on past a failed statement. --no-owner gives the
        // restored objects to the connecting user.
        ran = Command({"pg_restore", "--exit-on-error", "--no-owner", "--dbname", restored, dump});
        EXPECT_EQ(ran.status, 0) << ran.output;
        copies.push_back(restored);
    } else {
        const std::string backup = db.dir().File("backup.sqlite");
        // The dot command and its file name form one argument, which sqlite3 runs as a single
        // line.
        ran = Command({"sqlite3", db.file(), ".backup " + backup});
        EXPECT_EQ(ran.status, 0) << ran.output;
        copies.push_back("sqlite:" + backup);
        const std::string vacuumed = db.dir().File("vacuumed.sqlite");
        // Here the file name is an SQL string, so it stands in single quotes, unlike in the
        // .backup command.
        ran = Command({"sqlite3", db.file(), "VACUUM INTO '" + vacuumed + "'"});
        EXPECT_EQ(ran.status, 0) << ran.output;
        copies.push_back("sqlite:" + vacuumed);
    }
    // Run D has to be stored before the second set of answers is taken, or "after" could equal
    // "before".
    busy.join();
    *after = BoardAnswers(portNumber);
    return copies;
}

TEST_P(OperationsTest, ABackupTakenWhileServingRestoresTheSameBoard) {
    auto board = Start();
    const int portNumber = board->portNumber();
    for (char c : {'A', 'B', 'C'}) ASSERT_EQ(Post(portNumber, FixtureNamed(c)).status, 201);
    // In a fresh database the three posts get ids 1, 2 and 3, so this hides run B. The copies then
    // have a hidden run to carry over.
    ASSERT_EQ(Board({"hide", "2", "--reason", "r", "--database", db_.url()}).status, 0);
    std::string before;
    std::string after;
    const std::vector<std::string> copies = BackUpWhileServing(db_, portNumber, &before, &after);
    // Keeps the comparison below meaningful: if run D changed nothing in the answers, the two
    // permitted states would be one.
    ASSERT_NE(before, after);
    for (const std::string& copy : copies) {
        // A board on the restored copy answers as the board did, before the
        // submission in flight or after it, and goes on from there.
        BoardProcess restored({"--database", copy, "--max-submissions-per-minute", "1000"},
                              db_.dir().path());
        ASSERT_NE(restored.portNumber(), 0) << restored.errors();
        const std::string answers = BoardAnswers(restored.portNumber());
        EXPECT_TRUE(answers == before || answers == after) << copy << ":\n" << answers;
        EXPECT_EQ(Get(restored.portNumber(), "/api/runs/2").body["hidden"], true);
        const Reply next = Post(restored.portNumber(), FixtureNamed('E'));
        ASSERT_EQ(next.status, 201) << next.text;
        // A copy with run D holds ids 1 to 4 and goes on at 5 or later; one without it goes on at
        // 4 or later. It is a lower bound because a PostgreSQL sequence may already have moved on
        // for a submission whose row is not in the dump.
        EXPECT_GE(next.body["id"].get<int64_t>(), answers == after ? 5 : 4);
        // The copy still knows the recordings it holds, so run A is refused as a duplicate there
        // too.
        EXPECT_EQ(Post(restored.portNumber(), FixtureNamed('A')).status, 409);
    }
}

// Sends the bytes as they are and waits for the board to answer.
void RawRequest(int portNumber, const std::string& bytes) {
    const int s = ConnectToBoard(portNumber);
    ASSERT_GE(s, 0);
    // MSG_NOSIGNAL turns a connection the board has already closed into an error return. Otherwise
    // SIGPIPE would end the test program.
    send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    timeval wait{5, 0};
    // Each recv waits five seconds at most, so a connection left open cannot hang the test. The
    // loop below ends on a close, an error or this timeout, and the answer itself is thrown away.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[4096];
    while (recv(s, buffer, sizeof buffer, 0) > 0) {
    }
    close(s);
}

TEST(BoardAccessLog, KeepsOneBoundedLinePerRequestHoweverHostile) {
    TempDir dir;
    const std::string log = dir.File("access.log");
    BoardProcess board({"--database", "sqlite:" + dir.File("board.sqlite"), "--access-log", log,
                        "--read-timeout", "1"},
                       dir.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    const int portNumber = board.portNumber();
    // A plain request goes first, so that the first line of the log has known content to compare.
    EXPECT_EQ(Get(portNumber, "/api/board?offset=0").status, 200);
    // Control characters, a quote, a fake line and bytes beyond ASCII in the
    // target; a very long target.
    RawRequest(portNumber,
               "GET /x\x1b[31m\"\x7f\x01\xff"
               "fake 1.2.3.4 \"GET /\" 200 HTTP/1.1\r\n"
               "Host: a\r\nConnection: close\r\n\r\n");
    // The target is 6001 bytes with its slash; the log is expected to cut it short and mark the
    // cut with three dots.
    RawRequest(portNumber,
               "GET /" + std::string(6000, 'q') + " HTTP/1.1\r\nConnection: close\r\n\r\n");
    board.Kill(SIGTERM);
    // A log that cannot be opened keeps the board from starting.
    BoardProcess refused({"--database", "sqlite:" + dir.File("board.sqlite"), "--access-log",
                          dir.File("no/such/folder/access.log")},
                         dir.path());
    EXPECT_EQ(refused.portNumber(), 0);
    EXPECT_NE(refused.errors().find("cannot open the access log"), std::string::npos)
        << refused.errors();

    std::ifstream in(log, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // The whole line has to match. The class [ -~] runs from space to tilde, the printable ASCII
    // characters, so one raw control character or high byte in the target fails the line.
    const std::regex shape(
        R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (127\.0\.0\.1|-) "[A-Z]+ [ -~]*" \d{3} \d+ \d+\.\d{4})");
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) {
        EXPECT_TRUE(std::regex_match(line, shape)) << line;
        // Far below the 6000 bytes sent in the long target, so a target logged in full would fail
        // here.
        EXPECT_LT(line.size(), 1200u) << line;
        lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 3u) << text;
    EXPECT_NE(lines[0].find("\"GET /api/board?offset=0\" 200 "), std::string::npos) << lines[0];
    // The log holds each escape as four plain characters, a backslash, x and two hex digits. The
    // quote becomes \x22, so it cannot close the quoted field early.
    EXPECT_NE(text.find("/x\\x1b[31m\\x22\\x7f\\x01\\xff"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(255, 'q') + "..."), std::string::npos) << text;
    // Each request is one line: no request added a line of its own.
    for (const std::string& line : lines) EXPECT_EQ(line.find("\"GET /\" 200"), std::string::npos);
}

TEST(BoardProofQueue, CountsTheSubmissionsWaitingForTheOneWorker) {
    TempDir dir;
    // With a single worker the four submissions below cannot be proven side by side and have to
    // queue.
    BoardProcess board({"--database", "sqlite:" + dir.File("board.sqlite"), "--workers", "1",
                        "--max-submissions-per-minute", "1000"},
                       dir.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    const int portNumber = board.portNumber();
    // Raised by the sender threads and read by the polling loop at the same time, hence atomic.
    std::atomic<int> sent{0};
    std::vector<std::thread> senders;
    for (char c : {'F', 'G', 'H', 'I'})
        senders.emplace_back([&, c] {
            EXPECT_EQ(Post(portNumber, FixtureNamed(c)).status, 201);
            // Counted after the answer has come, and also when the check above failed, so the
            // polling loop ends in either case.
            ++sent;
        });
    double mostWaiting = 0;
    double mostRunning = 0;
    // The gauges show only the moment they are read, so they are polled until all four are
    // answered and the highest values kept.
    while (sent < 4) {
        const std::string m = Get(portNumber, "/metrics").text;
        mostWaiting = std::max(mostWaiting, Sample(m, "zorva_board_proof_queue"));
        mostRunning = std::max(mostRunning, Sample(m, "zorva_board_proofs_running"));
    }
    for (std::thread& t : senders) t.join();
    // Four at once for one worker: some waited, never more than one ran.
    EXPECT_GE(mostWaiting, 1);
    // When the queue is seen with the worker busy, one of the four is running and three are left
    // to wait.
    EXPECT_LE(mostWaiting, 3);
    EXPECT_EQ(mostRunning, 1);
    const std::string m = Get(portNumber, "/metrics").text;
    // With every submission answered, both gauges must be back at 0; a count raised but not
    // lowered would show here.
    EXPECT_EQ(Sample(m, "zorva_board_proof_queue"), 0);
    EXPECT_EQ(Sample(m, "zorva_board_proofs_running"), 0);
    EXPECT_EQ(Sample(m, R"(zorva_board_proofs_total{outcome="proved"})"), 4);
}

INSTANTIATE_TEST_SUITE_P(Stores, OperationsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             // Names the runs by store instead of by index. GoogleTest takes only
                             // letters, digits and underscores in such a name.
                             return std::string(p.param ? "PostgreSQL" : "SQLite");
                         });

}  // namespace
