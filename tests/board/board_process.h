#pragma once
// A real zorva-board for a test: started on a free loopback socket with the
// given options, stopped (or killed) by the test; and a real PostgreSQL
// server in a private folder, on a private socket, for the tests of the
// shared store.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

class BoardProcess {
public:
    // Starts zorva-board with `options` plus --listen 127.0.0.1:0, its
    // temporary folder in `tmp` when given, and waits until it listens;
    // portNumber() is 0 when it did not start. `fileBytes`, when not 0,
    // bounds the size of every file it writes (RLIMIT_FSIZE).
    explicit BoardProcess(const std::vector<std::string>& options, const std::string& tmp = "",
                          long fileBytes = 0);
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    int portNumber() const { return port_; }
    pid_t pid() const { return pid_; }
    const std::string& errors() const { return errors_; }
    void Kill(int signal);

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string errors_;
    std::string log_;
};

class PostgresServer {
public:
    // initdb and pg_ctl in a fresh folder; run as the postgres user when
    // the tests run as root, as PostgreSQL refuses root.
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool ok() const { return !uri_.empty(); }
    // Stops the server (pg_ctl stop -m fast: every connection is cut) and
    // starts it again on the same socket; true when it did.
    bool Stop();
    bool Start();
    const std::string& uri() const { return uri_; }
    const std::string& problem() const { return problem_; }
    // Stops the server at once, as a crash or a lost machine would.
    void Crash();

private:
    std::string folder_;
    std::string bin_;
    std::string as_;
    std::string uri_;
    std::string problem_;
    int port_ = 0;
};

// The database of one test: an SQLite file in a fresh folder, or a fresh
// PostgreSQL server; url() is empty (with the reason in problem()) when
// the server did not start.
class BoardDatabase {
public:
    explicit BoardDatabase(bool postgres);
    bool postgres() const { return pg_ != nullptr; }
    const std::string& url() const { return url_; }
    const std::string& problem() const { return problem_; }
    const std::string& file() const { return file_; }  // SQLite's, else empty
    const TempDir& dir() const { return dir_; }
    PostgresServer& server() { return *pg_; }

private:
    TempDir dir_;
    std::unique_ptr<PostgresServer> pg_;
    std::string url_;
    std::string file_;
    std::string problem_;
};

// A socket connected to the board on 127.0.0.1 from `source` (any
// 127.x.y.z: all of 127.0.0.0/8 reaches the loopback), or -1.
int ConnectToBoard(int portNumber, const char* source = "127.0.0.1");

// The kept whole game with its player's first letter changed, so that each
// letter is another game that proves.
std::string FixtureNamed(char first);
std::string Fixture();
