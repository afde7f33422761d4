// Faults of a real board, over SQLite and over a real PostgreSQL server:
// killed with SIGKILL in the middle of a stream of submissions it loses no
// accepted entry and keeps no half-written one; two boards on one
// PostgreSQL database never accept one game twice; a PostgreSQL restarted
// under a stream of submissions and an SQLite file on a full disk are
// answered with 503 and Retry-After, never with a false answer, and the
// board goes on when the database is back.

#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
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

struct Sent {
    int status = 0;
    int64_t id = 0;
    std::string retryAfter;
    std::string reason;
};

Sent Post(int portNumber, const std::string& body) {
    httplib::Client client("127.0.0.1", portNumber);
    client.set_read_timeout(60, 0);
    Sent s;
    if (auto res = client.Post("/api/runs", body, "text/plain")) {
        s.status = res->status;
        s.retryAfter = res->get_header_value("Retry-After");
        const json j = json::parse(res->body, nullptr, false);
        if (s.status == 201) s.id = j.value("id", int64_t{0});
        if (j.is_object()) s.reason = j.value("reason", std::string());
    }
    return s;
}

// A GET's status and its Retry-After.
struct Got {
    int status = 0;
    std::string retryAfter;
};

Got GetStatus(int portNumber, const std::string& path) {
    httplib::Client client("127.0.0.1", portNumber);
    Got g;
    if (auto res = client.Get(path.c_str())) {
        g.status = res->status;
        g.retryAfter = res->get_header_value("Retry-After");
    }
    return g;
}

json GetJson(int portNumber, const std::string& path, int* status = nullptr) {
    httplib::Client client("127.0.0.1", portNumber);
    auto res = client.Get(path.c_str());
    if (status) *status = res ? res->status : 0;
    return res ? json::parse(res->body, nullptr, false) : json();
}

std::string GetText(int portNumber, const std::string& path) {
    httplib::Client client("127.0.0.1", portNumber);
    auto res = client.Get(path.c_str());
    return res ? res->body : std::string();
}

class BoardFaultsTest : public ::testing::TestWithParam<bool> {};

TEST_P(BoardFaultsTest, SigkillMidStreamLosesNoAcceptedEntry) {
    BoardDatabase db(GetParam());
    ASSERT_FALSE(db.url().empty()) << db.problem();
    auto board = std::make_unique<BoardProcess>(
        std::vector<std::string>{"--database", db.url(), "--max-submissions-per-minute", "1000"},
        db.dir().path());
    ASSERT_NE(board->portNumber(), 0) << board->errors();
    const int portNumber = board->portNumber();

    // Two clients send a stream of games; the board is killed while they do.
    std::mutex mutex;
    std::map<int64_t, char> accepted;  // run id -> the player's first letter
    std::atomic<int> answered{0};
    auto client = [&](char from, char to) {
        for (char c = from; c <= to; ++c) {
            const Sent s = Post(portNumber, FixtureNamed(c));
            if (s.status == 0) return;  // the board is gone
            ++answered;
            if (s.status == 201) {
                std::lock_guard<std::mutex> lock(mutex);
                accepted[s.id] = c;
            }
        }
    };
    std::thread first(client, 'A', 'J');
    std::thread second(client, 'K', 'T');
    while (answered < 4) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    board->Kill(SIGKILL);
    first.join();
    second.join();
    ASSERT_GE(accepted.size(), 4u);
    ASSERT_LT(answered.load(), 20) << "the kill came after the stream";
    // The replays cut off by the kill left nothing on disk: their
    // recordings were in memory.
    for (const auto& entry : std::filesystem::directory_iterator(db.dir().path()))
        EXPECT_EQ(entry.path().filename().string().rfind("zorva-board-", 0), std::string::npos)
            << "left behind: " << entry.path();

    board = std::make_unique<BoardProcess>(std::vector<std::string>{"--database", db.url()},
                                           db.dir().path());
    ASSERT_NE(board->portNumber(), 0) << board->errors();
    // Every accepted game is there, with its recording.
    for (const auto& [id, letter] : accepted) {
        int status = 0;
        const json run = GetJson(board->portNumber(), "/api/runs/" + std::to_string(id), &status);
        ASSERT_EQ(status, 200) << "accepted run " << id << " was lost";
        ASSERT_EQ(run["entries"].size(), 1u) << run.dump();
        EXPECT_EQ(run["entries"][0]["name"], std::string(1, letter) + "TESTER");
        EXPECT_EQ(GetText(board->portNumber(), "/api/runs/" + std::to_string(id) + "/recording"),
                  FixtureNamed(letter));
    }
    // Nothing half-written: every stored run has its round and recording.
    const json all = GetJson(board->portNumber(), "/api/board?limit=100");
    std::map<int64_t, int> entriesOfRun;
    for (const json& e : all["entries"]) ++entriesOfRun[e["run"].get<int64_t>()];
    EXPECT_EQ(all["total"].get<size_t>(), entriesOfRun.size()) << all.dump();
    for (const auto& [run, count] : entriesOfRun) {
        EXPECT_EQ(count, 1);
        EXPECT_FALSE(GetText(board->portNumber(), "/api/runs/" + std::to_string(run) + "/recording")
                         .empty());
    }
    // The board goes on: a game the kill cut off can be sent again.
    EXPECT_EQ(Post(board->portNumber(), FixtureNamed('Z')).status, 201);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardFaultsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "PostgreSQL" : "SQLite");
                         });

TEST(BoardOnePostgres, TwoBoardsNeverAcceptOneGameTwice) {
    BoardDatabase db(true);
    ASSERT_FALSE(db.url().empty()) << db.problem();
    BoardProcess one({"--database", db.url(), "--max-submissions-per-minute", "1000"},
                     db.dir().path());
    BoardProcess two({"--database", db.url(), "--max-submissions-per-minute", "1000"},
                     db.dir().path());
    ASSERT_NE(one.portNumber(), 0) << one.errors();
    ASSERT_NE(two.portNumber(), 0) << two.errors();
    std::atomic<int> created{0};
    std::atomic<int> duplicates{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < 4; ++i) {
        senders.emplace_back([&, i] {
            const Sent s = Post(i % 2 ? one.portNumber() : two.portNumber(), FixtureNamed('Q'));
            if (s.status == 201) ++created;
            if (s.status == 409) ++duplicates;
        });
    }
    for (std::thread& t : senders) t.join();
    EXPECT_EQ(created.load(), 1);
    EXPECT_EQ(duplicates.load(), 3);
    EXPECT_EQ(GetJson(one.portNumber(), "/api/board")["total"], 1);
    EXPECT_EQ(GetJson(two.portNumber(), "/api/board")["total"], 1);
}

// While the database is down every route says so (503, Retry-After)
// instead of 404 or an empty 500, a POST is refused before its replay, no
// answer calls a run stored that is not, and the board takes runs again
// once the server is back on its socket.
TEST(BoardOnePostgres, RestartMidStreamAnswers503AndComesBack) {
    BoardDatabase db(true);
    ASSERT_FALSE(db.url().empty()) << db.problem();
    PostgresServer& pg = db.server();
    BoardProcess board({"--database", db.url(), "--max-submissions-per-minute", "1000"},
                       db.dir().path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    const int portNumber = board.portNumber();
    const Sent first = Post(portNumber, FixtureNamed('A'));
    ASSERT_EQ(first.status, 201);
    const std::string run = "/api/runs/" + std::to_string(first.id);

    // A stream of submissions through the restart.
    std::mutex mutex;
    std::map<int64_t, char> accepted;
    std::vector<Sent> answers;
    std::atomic<bool> stop{false};
    std::thread stream([&] {
        for (char c = 'B'; c <= 'W' && !stop; ++c) {
            const Sent s = Post(portNumber, FixtureNamed(c));
            std::lock_guard<std::mutex> lock(mutex);
            answers.push_back(s);
            if (s.status == 201) accepted[s.id] = c;
        }
    });

    ASSERT_TRUE(pg.Stop());
    for (const std::string& path :
         {std::string("/api/board"), run, run + "/recording", std::string("/")}) {
        const Got g = GetStatus(portNumber, path);
        EXPECT_EQ(g.status, 503) << path;
        EXPECT_FALSE(g.retryAfter.empty()) << path;
    }
    const auto start = std::chrono::steady_clock::now();
    const Sent down = Post(portNumber, FixtureNamed('X'));
    EXPECT_EQ(down.status, 503);
    EXPECT_FALSE(down.retryAfter.empty());
    EXPECT_NE(down.reason.find("again later"), std::string::npos) << down.reason;
    // Refused at once, without a replay that could not be stored.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

    ASSERT_TRUE(pg.Start());
    int status = 0;
    for (int i = 0; i < 100 && status != 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        status = GetStatus(portNumber, "/api/board").status;
    }
    EXPECT_EQ(status, 200) << "the board did not reconnect";
    stop = true;
    stream.join();
    EXPECT_EQ(GetStatus(portNumber, run).status, 200);
    for (const Sent& s : answers) {
        EXPECT_TRUE(s.status == 201 || s.status == 503) << s.status << " " << s.reason;
        EXPECT_TRUE(s.status != 503 || !s.retryAfter.empty());
    }
    // Every run answered as stored is there.
    for (const auto& [id, letter] : accepted) {
        int found = 0;
        const json r = GetJson(portNumber, "/api/runs/" + std::to_string(id), &found);
        ASSERT_EQ(found, 200) << "accepted run " << id << " was lost";
        EXPECT_EQ(r["entries"][0]["name"], std::string(1, letter) + "TESTER");
    }
    const Sent again = Post(portNumber, FixtureNamed('X'));
    EXPECT_EQ(again.status, 201) << again.reason;
    EXPECT_EQ(GetJson(portNumber, "/api/board")["total"].get<size_t>(), accepted.size() + 2);
}

// A small filesystem for the board's SQLite file: a tmpfs of `bytes` when
// this test may mount one (as root), else nothing (the caller bounds the
// board's files with RLIMIT_FSIZE instead).
class SmallDisk {
public:
    // No tmpfs when `bytes` is 0.
    SmallDisk(const std::string& folder, long bytes) : folder_(folder) {
        mkdir(folder.c_str(), 0700);
        mounted_ = bytes > 0 && geteuid() == 0 &&
                   mount("tmpfs", folder.c_str(), "tmpfs", 0,
                         ("size=" + std::to_string(bytes)).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool Grow(long bytes) {
        return mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT,
                     ("size=" + std::to_string(bytes)).c_str()) == 0;
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

// A disk that fills: the run that does not fit is answered 503 with
// Retry-After (nothing of it stored), every run answered 201 is there, the
// board still reads, and it stores again once there is room.
// Both ways: a real small filesystem (ENOSPC) where the test may mount one,
// and a bound on the size of the board's files (EFBIG) everywhere.
class BoardSqliteFullDisk : public ::testing::TestWithParam<bool> {};

TEST_P(BoardSqliteFullDisk, RefusesWith503AndKeepsWhatItAccepted) {
    TempDir dir;
    const long bytes = 1 << 20;
    const bool tmpfs = GetParam();
    SmallDisk disk(dir.File("disk"), tmpfs ? bytes : 0);
    if (tmpfs && !disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (not root)";
    BoardProcess board({"--database", "sqlite:" + dir.File("disk/board.sqlite"),
                        "--max-submissions-per-minute", "1000"},
                       dir.path(), disk.mounted() ? 0 : bytes);
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    const int portNumber = board.portNumber();
    std::map<int64_t, char> accepted;
    Sent refused;
    char c = 'A';
    for (; c <= 'Y' && refused.status == 0; ++c) {
        const Sent s = Post(portNumber, FixtureNamed(c));
        if (s.status == 201)
            accepted[s.id] = c;
        else
            refused = s;
    }
    ASSERT_EQ(refused.status, 503) << refused.reason << " after " << accepted.size() << " runs";
    EXPECT_FALSE(refused.retryAfter.empty());
    ASSERT_FALSE(accepted.empty());
    const json all = GetJson(portNumber, "/api/board");
    EXPECT_EQ(all["total"].get<size_t>(), accepted.size()) << all.dump();
    for (const auto& [id, letter] : accepted)
        EXPECT_EQ(GetText(portNumber, "/api/runs/" + std::to_string(id) + "/recording"),
                  FixtureNamed(letter));
    if (!disk.mounted()) return;
    ASSERT_TRUE(disk.Grow(64 << 20));
    const Sent later = Post(portNumber, FixtureNamed(c));
    EXPECT_EQ(later.status, 201) << later.reason;
    EXPECT_EQ(GetJson(portNumber, "/api/board")["total"].get<size_t>(), accepted.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, BoardSqliteFullDisk, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "Tmpfs" : "FileSizeLimit");
                         });

}  // namespace
