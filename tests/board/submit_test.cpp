// The player's side: `zorva --submit FILE --board URL`, through the
// launcher, sends the recording to a real board and prints its answer; the
// launcher's help names the command.

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/board/board_process.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the launcher as a shell command and judges it by its exit code and by what it prints, with
// errors and normal output in one string. The tests expect 0 when the board accepts the game, 1
// when the board refuses it, and 2 when the game could not be sent at all. RunCommand does the
// work for each test, also for the helper programs, and its exit code stays -1 when the command
// could not be started or did not exit by itself.
struct Ran {
    int exitCode = -1;
    std::string output;
};

Ran RunCommand(const std::string& command) {
    Ran r;
    // The redirection binds to the last command in the string only, so a background command placed
    // before it must redirect its own output.
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    // pclose waits for the shell and returns a wait status, not an exit code. Death by a signal
    // becomes -1, which matches none of the codes the tests expect.
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Whether process `pid` itself listens on TCP socket `number`: one of its
// descriptors is the listening socket in /proc/net/tcp. Another program
// already on that number (another test run's server) does not count.
bool ListensOn(const std::string& pid, int number) {
    std::set<std::string> sockets;
    const std::string fds = "/proc/" + pid + "/fd";
    if (DIR* dir = opendir(fds.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            char target[64];
            const std::string link = fds + "/" + entry->d_name;
            const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            if (n <= 0) continue;
            const std::string name(target, static_cast<size_t>(n));
            if (name.compare(0, 8, "socket:[") == 0)
                sockets.insert(name.substr(8, name.size() - 9));
        }
        closedir(dir);
    }
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
            timeout >> inode;
        const size_t colon = local.find(':');
        if (state != "0A" || colon == std::string::npos) continue;  // 0A: listening
        if (std::stoi(local.substr(colon + 1), nullptr, 16) == number && sockets.count(inode))
            return true;
    }
    return false;
}

TEST(Submit, SendsTheRecordingAndPrintsTheBoardsAnswer) {
    TempDir dir;
    // The database lies in the fresh directory, so the first submission cannot meet an earlier
    // copy of the game.
    BoardProcess board({"--database", "sqlite:" + dir.File("board.sqlite")}, dir.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    ASSERT_TRUE(WriteFileBytes("game.rec", Fixture()));
    const std::string url = "http://127.0.0.1:" + std::to_string(board.portNumber());
    const std::string submit =
        std::string(ZORVA_LAUNCHER_PATH) + " --submit game.rec --board " + url;

    const Ran first = RunCommand(submit);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    // Without exceptions, bad JSON gives a discarded value, which is no object, so the next check
    // fails with the output shown.
    const nlohmann::json answer = nlohmann::json::parse(first.output, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << first.output;
    EXPECT_TRUE(answer["accepted"].get<bool>());
    EXPECT_EQ(answer["rounds"][0]["name"], "XTESTER");

    // The same recording goes to the same board again, so the answer must now be a refusal.
    const Ran again = RunCommand(submit);
    EXPECT_EQ(again.exitCode, 1) << again.output;
    EXPECT_NE(again.output.find("duplicate"), std::string::npos) << again.output;

    const Ran nowhere = RunCommand(std::string(ZORVA_LAUNCHER_PATH) +
                                   " --submit game.rec --board https://127.0.0.1:1");
    EXPECT_EQ(nowhere.exitCode, 2) << nowhere.output;
    EXPECT_NE(nowhere.output.find("cannot reach the board at https://127.0.0.1:1"),
              std::string::npos)
        << nowhere.output;
}

// Only a board's own schemes, and nothing but the address in the address.
TEST(Submit, RefusesAddressesThatAreNoBoards) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("game.rec"), Fixture()));
    // The inner quotes are for the shell: the launcher gets the address with the blank as one
    // argument. The last address has no scheme.
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/", "'http://a b'", "127.0.0.1"}) {
        const Ran r = RunCommand(std::string(ZORVA_LAUNCHER_PATH) + " --submit " +
                                 dir.File("game.rec") + " --board " + url);
        EXPECT_EQ(r.exitCode, 2) << url << ": " << r.output;
        EXPECT_NE(r.output.find("--board takes http://"), std::string::npos) << r.output;
    }
}

// An HTTPS board whose certificate nobody vouches for is not sent the
// game: a real TLS server (openssl s_server) with a certificate of its own.
TEST(Submit, AnHttpsBoardMustHaveATrustedCertificate) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("game.rec"), Fixture()));
    const std::string key = dir.File("key.pem");
    const std::string cert = dir.File("cert.pem");
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                           "-keyout " +
                           key + " -out " + cert + " >/dev/null 2>&1")
                              .c_str()),
              0);
    // A free socket number: the first that s_server takes.
    for (int number = 18900; number < 18950; ++number) {
        const std::string log = dir.File("server" + std::to_string(number) + ".log");
        const std::string start =
            "openssl s_server -quiet -www -accept 127.0.0.1:" + std::to_string(number) + " -key " +
            key + " -cert " + cert + " >" + log + " 2>&1 & echo $!";
        const Ran started = RunCommand(start);
        const std::string pid = started.output.substr(0, started.output.find('\n'));
        // Wait until it listens, or it gave up on that number (taken by
        // another program, which must not be mistaken for it).
        bool listening = false;
        for (int i = 0; i < 50 && !listening; ++i) {
            listening = ListensOn(pid, number);
            if (!listening && RunCommand("kill -0 " + pid).exitCode != 0) break;
            if (!listening) usleep(100000);
        }
        if (!listening) {
            RunCommand("kill " + pid);
            continue;
        }
        const Ran r =
            RunCommand(std::string(ZORVA_LAUNCHER_PATH) + " --submit " + dir.File("game.rec") +
                       " --board https://127.0.0.1:" + std::to_string(number));
        RunCommand("kill " + pid);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("cannot reach the board"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("certificate"), std::string::npos) << r.output;
        return;
    }
    FAIL() << "no free socket number for the TLS server";
}

TEST(Submit, TheLaunchersHelpNamesIt) {
    const Ran help = RunCommand(std::string(ZORVA_LAUNCHER_PATH) + " --help");
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_NE(help.output.find("zorva --submit RECORDING --board URL"), std::string::npos)
        << help.output;
}

}  // namespace
