/*
 * Runs real programs for the tests: a board as a forked child, a throwaway PostgreSQL server
 * driven through shell commands, and plain sockets and recordings to feed the board. Constructors
 * do the starting and report failure by what they leave unset: a port of 0 or an empty URI, with
 * the child's log or a problem text as the reason. Destructors stop what was started and then
 * remove its files, so a test needs no cleanup of its own.
 */
#include "tests/board/board_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The folder of PostgreSQL's programs: Debian keeps them out of PATH.
std::string PostgresBin() {
    // The first folder holding both programs wins, so 15 is preferred to 16 and 14 even when
    // several are installed.
    const char* candidates[] = {"/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin",
                                "/usr/lib/postgresql/14/bin", "/usr/local/bin", "/usr/bin"};
    for (const char* c : candidates)
        if (Exists(std::string(c) + "/initdb") && Exists(std::string(c) + "/pg_ctl")) return c;
    return "";
}

// Gives the raw wait status, which is 0 only when the command succeeded. The text goes through a
// shell unquoted, so paths in it must hold no spaces.
int Run(const std::string& command) { return std::system(command.c_str()); }

}  // namespace

BoardProcess::BoardProcess(const std::vector<std::string>& options, const std::string& tmp,
                           long fileBytes) {
    char name[] = "/tmp/zorva-board-log-XXXXXX";
    const int fd = mkstemp(name);
    // With no log there is no child: port_ stays 0, and the destructor finds nothing to stop or
    // remove.
    if (fd < 0) return;
    log_ = name;
    // The real zorva-headless unless the options name another.
    std::vector<std::string> args = {ZORVA_BOARD_PATH, "--listen", "127.0.0.1:0", "--headless",
                                     ZORVA_HEADLESS_PATH};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change until execv has used
    // them.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // The child's error output becomes the log, where the parent looks for the port.
        dup2(fd, 2);
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(nothing, 1);
        if (!tmp.empty()) setenv("TMPDIR", tmp.c_str(), 1);
        if (fileBytes > 0) {
            const rlimit size{static_cast<rlim_t>(fileBytes), static_cast<rlim_t>(fileBytes)};
            // Set after the fork, so the limit binds the child and survives execv, while the test
            // itself stays unlimited.
            setrlimit(RLIMIT_FSIZE, &size);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the buffered output
        // copied from the test process.
        _exit(127);
    }
    close(fd);
    const std::string mark = "listening on 127.0.0.1:";
    // 300 tries 20 ms apart give about 6 s. After that port_ is still 0, but pid_ is kept so that
    // the destructor ends the child.
    for (int i = 0; i < 300 && pid_ > 0; ++i) {
        errors_ = Slurp(log_);
        const size_t at = errors_.find(mark);
        if (at != std::string::npos) {
            port_ = std::atoi(errors_.c_str() + at + mark.size());
            return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child has been reaped, so its number may be reused; -1 keeps Kill from
            // signalling a stranger.
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void BoardProcess::Kill(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    // Waiting for the end before reading the log makes errors_ complete. A second Kill then does
    // nothing.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    errors_ = Slurp(log_);
}

BoardProcess::~BoardProcess() {
    Kill(SIGTERM);
    if (!log_.empty()) std::remove(log_.c_str());
}

PostgresServer::PostgresServer() {
    bin_ = PostgresBin();
    if (bin_.empty()) {
        problem_ = "no initdb and pg_ctl (Debian's postgresql-15) on this machine";
        return;
    }
    char name[] = "/tmp/zorva-pg-XXXXXX";
    if (!mkdtemp(name)) {
        problem_ = "cannot make a folder";
        return;
    }
    folder_ = name;
    if (geteuid() == 0) {
        as_ = "runuser -u postgres -- ";
        Run("chown postgres " + folder_);
    }
    chmod(folder_.c_str(), 0700);
    // A socket number of its own, from the process id, and no TCP at all: only the
    // socket in the folder.
    port_ = 20000 + static_cast<int>(getpid() % 20000);
    if (Run(as_ + bin_ + "/initdb -A trust -U postgres -D " + folder_ + "/data >" + folder_ +
            "/initdb.log 2>&1") != 0) {
        problem_ = "initdb failed: " + Slurp(folder_ + "/initdb.log");
        return;
    }
    if (!Start()) {
        problem_ = "the server did not start: " + Slurp(folder_ + "/server.log");
        return;
    }
    // The socket's folder as the URI's host, percent-encoded.
    std::string host;
    // /tmp/zorva-pg-ab becomes %2Ftmp%2Fzorva-pg-ab, as a bare slash would end the host part.
    for (char c : folder_) host += c == '/' ? std::string("%2F") : std::string(1, c);
    // Set last, since a filled URI is what marks the server as started.
    uri_ = "postgresql://postgres@" + host + ":" + std::to_string(port_) + "/postgres";
}

bool PostgresServer::Start() {
    // The text after -o is one argument here, and pg_ctl hands it to a second shell, which turns
    // '' into an empty value.
    return Run(as_ + bin_ + "/pg_ctl -w -D " + folder_ + "/data -l " + folder_ +
               "/server.log -o \"-k " + folder_ + " -p " + std::to_string(port_) +
               " -c listen_addresses='' -c fsync=on\" start >/dev/null 2>&1") == 0;
}

bool PostgresServer::Stop() {
    return Run(as_ + bin_ + "/pg_ctl -w -m fast -D " + folder_ + "/data stop >/dev/null 2>&1") == 0;
}

void PostgresServer::Crash() {
    // Immediate mode skips the shutdown checkpoint, so a later Start has to recover from the
    // write-ahead log.
    if (!uri_.empty())
        Run(as_ + bin_ + "/pg_ctl -w -m immediate -D " + folder_ + "/data stop >/dev/null 2>&1");
}

PostgresServer::~PostgresServer() {
    if (!uri_.empty())
        Run(as_ + bin_ + "/pg_ctl -w -m immediate -D " + folder_ + "/data stop >/dev/null 2>&1");
    if (!folder_.empty()) Run("rm -rf " + folder_);
}

BoardDatabase::BoardDatabase(bool postgres) {
    if (postgres) {
        pg_ = std::make_unique<PostgresServer>();
        url_ = pg_->uri();
        problem_ = pg_->problem();
    } else {
        file_ = dir_.File("board.sqlite");
        url_ = "sqlite:" + file_;
    }
}

int ConnectToBoard(int portNumber, const char* source) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(portNumber));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding first fixes the address the board sees as its peer; port 0 lets the system choose
    // one.
    if (bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(s);
        return -1;
    }
    return s;
}

std::string Fixture() {
    return Slurp(std::string(ZORVA_SOURCE_DIR) + "/tests/driver/recordings/sdl_whole_game.rec");
}

// Changes the typed letter and the saved table together, since a replay must reproduce that table.
// For 'B', 88 becomes 66 and the leading 58 becomes 42.
std::string FixtureNamed(char first) {
    std::string r = Fixture();
    const std::string key = std::to_string(static_cast<int>(first));
    auto replace = [&r](const std::string& from, const std::string& to) {
        const size_t at = r.find(from);
        if (at != std::string::npos) r.replace(at, from.size(), to);
    };
    replace("key 88\nchar 88\n", "key " + key + "\nchar " + key + "\n");
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(first));
    replace("wrote 58544553544552", "wrote " + std::string(hex) + "544553544552");
    return r;
}
