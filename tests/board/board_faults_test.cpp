// Faults of a real board, over SQLite and over a real PostgreSQL server:
// killed with SIGKILL in the middle of a stream of submissions it loses no
// accepted entry and keeps no half-written one; two boards on one
// PostgreSQL database never accept one game twice.

#include <signal.h>

#include <atomic>
#include <chrono>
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
};

Sent Post(int portNumber, const std::string& body) {
    httplib::Client client("127.0.0.1", portNumber);
    client.set_read_timeout(60, 0);
    Sent s;
    if (auto res = client.Post("/api/runs", body, "text/plain")) {
        s.status = res->status;
        const json j = json::parse(res->body, nullptr, false);
        if (s.status == 201) s.id = j.value("id", int64_t{0});
    }
    return s;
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

// The database for one test: an SQLite file or a fresh PostgreSQL server.
class Database {
public:
    explicit Database(bool postgres) {
        if (postgres) {
            pg_ = std::make_unique<PostgresServer>();
            url_ = pg_->uri();
            problem_ = pg_->problem();
        } else {
            url_ = "sqlite:" + dir_.File("board.sqlite");
        }
    }
    const std::string& url() const { return url_; }
    const std::string& problem() const { return problem_; }
    const std::string& tmp() const { return dir_.path(); }

private:
    TempDir dir_;
    std::unique_ptr<PostgresServer> pg_;
    std::string url_;
    std::string problem_;
};

class BoardFaultsTest : public ::testing::TestWithParam<bool> {};

TEST_P(BoardFaultsTest, SigkillMidStreamLosesNoAcceptedEntry) {
    Database db(GetParam());
    ASSERT_FALSE(db.url().empty()) << db.problem();
    auto board = std::make_unique<BoardProcess>(
        std::vector<std::string>{"--database", db.url(), "--max-submissions-per-minute", "1000"},
        db.tmp());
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
    for (const auto& entry : std::filesystem::directory_iterator(db.tmp()))
        EXPECT_EQ(entry.path().filename().string().rfind("zorva-board-", 0), std::string::npos)
            << "left behind: " << entry.path();

    board =
        std::make_unique<BoardProcess>(std::vector<std::string>{"--database", db.url()}, db.tmp());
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
    Database db(true);
    ASSERT_FALSE(db.url().empty()) << db.problem();
    BoardProcess one({"--database", db.url(), "--max-submissions-per-minute", "1000"}, db.tmp());
    BoardProcess two({"--database", db.url(), "--max-submissions-per-minute", "1000"}, db.tmp());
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

}  // namespace
