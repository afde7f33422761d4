// A real board on a free loopback socket with an SQLite file: the kept whole
// game and driver-made games are proven and listed; forged and hostile
// recordings and hostile HTTP are refused with their reasons and leave
// nothing behind.

#include <arpa/inet.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/board/board_process.h"
#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

std::string Gzip(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, text.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

struct Reply {
    int status = 0;
    json body;
    std::string text;
};

Reply Post(int portNumber, const std::string& body, const std::string& type = "text/plain") {
    httplib::Client client("127.0.0.1", portNumber);
    client.set_read_timeout(60, 0);
    Reply r;
    if (auto res = client.Post("/api/runs", body, type.c_str())) {
        r.status = res->status;
        r.text = res->body;
        r.body = json::parse(res->body, nullptr, false);
    }
    return r;
}

Reply Get(int portNumber, const std::string& path) {
    httplib::Client client("127.0.0.1", portNumber);
    Reply r;
    if (auto res = client.Get(path.c_str())) {
        r.status = res->status;
        r.text = res->body;
        r.body = json::parse(res->body, nullptr, false);
    }
    return r;
}

// Sends `head` alone and reads the answer until the board closes or 5 s pass.
std::string RawRequest(int portNumber, const std::string& head) {
    const int s = ConnectToBoard(portNumber);
    if (s < 0) return "";
    send(s, head.data(), head.size(), MSG_NOSIGNAL);
    timeval wait{5, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string answer;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<size_t>(n));
        if (answer.find("\r\n\r\n") != std::string::npos && answer.find('}') != std::string::npos)
            break;
    }
    close(s);
    return answer;
}

int64_t Total(int portNumber) {
    return Get(portNumber, "/api/board").body.value("total", int64_t{-1});
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        board_ = std::make_unique<BoardProcess>(
            std::vector<std::string>{"--database", "sqlite:" + dir_.File("board.sqlite"),
                                     "--read-timeout", "1", "--body-seconds", "3",
                                     "--max-submissions-per-minute", "1000"},
            dir_.path());
        ASSERT_NE(board_->portNumber(), 0) << board_->errors();
        port_ = board_->portNumber();
    }
    TempDir dir_;
    std::unique_ptr<BoardProcess> board_;
    int port_ = 0;
};

TEST_F(BoardTest, ProvesTheKeptGameAndListsIt) {
    const Reply r = Post(port_, Fixture());
    ASSERT_EQ(r.status, 201) << r.text;
    EXPECT_TRUE(r.body["accepted"].get<bool>());
    ASSERT_EQ(r.body["rounds"].size(), 1u) << r.text;
    const json& round = r.body["rounds"][0];
    EXPECT_EQ(round["name"], "XTESTER");
    EXPECT_EQ(round["kills"], 1);
    EXPECT_EQ(round["points"], 70);
    EXPECT_EQ(round["place"], 1);
    EXPECT_EQ(round["build"], "zorva c789d61602b1 linux-x86_64");
    EXPECT_EQ(r.body["hash"].get<std::string>().size(), 64u);
    const int64_t id = r.body["id"];

    const Reply board = Get(port_, "/api/board");
    ASSERT_EQ(board.status, 200);
    EXPECT_EQ(board.body["total"], 1);
    EXPECT_EQ(board.body["entries"][0]["name"], "XTESTER");
    const Reply run = Get(port_, "/api/runs/" + std::to_string(id));
    ASSERT_EQ(run.status, 200) << run.text;
    EXPECT_EQ(run.body["entries"][0]["points"], 70);
    EXPECT_EQ(Get(port_, "/api/runs/" + std::to_string(id) + "/recording").text, Fixture());
    EXPECT_EQ(Get(port_, "/api/runs/999").status, 404);
    EXPECT_NE(Get(port_, "/").text.find("<td>XTESTER</td>"), std::string::npos);

    // The same recording again, packed or with a comment added, is the
    // same game.
    for (const std::string& again : {Fixture(), Gzip(Fixture()), "# again\n" + Fixture()}) {
        const Reply twice = Post(port_, again);
        EXPECT_EQ(twice.status, 409) << twice.text;
        EXPECT_NE(twice.body.value("reason", "").find("duplicate"), std::string::npos);
    }
    EXPECT_EQ(Total(port_), 1);
}

// The highscore file's 280 bytes as a recording writes them: ten names of
// 20 bytes, ten kills, ten points (little-endian); unused rows -32000.
std::string TableHex(const std::vector<std::tuple<std::string, int32_t, int32_t>>& rows) {
    std::string bytes(280, '\0');
    for (int i = 0; i < 10; ++i) {
        int32_t kills = -32000;
        int32_t points = -32000;
        if (i < static_cast<int>(rows.size())) {
            const std::string& name = std::get<0>(rows[i]);
            bytes.replace(20 * i, name.size(), name);
            kills = std::get<1>(rows[i]);
            points = std::get<2>(rows[i]);
        }
        for (int b = 0; b < 4; ++b) {
            bytes[200 + 4 * i + b] = static_cast<char>(static_cast<uint32_t>(kills) >> (8 * b));
            bytes[240 + 4 * i + b] = static_cast<char>(static_cast<uint32_t>(points) >> (8 * b));
        }
    }
    std::string hex;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    return hex;
}

// A start-up table that claims a row no one played: the board lists only
// the round the replay played, with what it earned.
TEST_F(BoardTest, CreditsNoRowOfAForgedStartUpTable) {
    std::string r = Fixture();
    const std::string start = "file " + TableHex({{"FORGED", 999, 999999}}) + " ZORVA Highscore";
    r.replace(r.find("file - ZORVA Highscore"), 22, start);
    const size_t at = r.rfind("\nwrote ") + 1;
    r.replace(
        at, r.find('\n', at) - at,
        "wrote " + TableHex({{"FORGED", 999, 999999}, {"XTESTER", 1, 70}}) + " ZORVA Highscore");
    const Reply reply = Post(port_, r);
    ASSERT_EQ(reply.status, 201) << reply.text;
    const Reply board = Get(port_, "/api/board");
    ASSERT_EQ(board.body["total"], 1) << board.text;
    EXPECT_EQ(board.body["entries"][0]["name"], "XTESTER");
    EXPECT_EQ(board.body["entries"][0]["kills"], 1);
    EXPECT_EQ(board.text.find("FORGED"), std::string::npos) << board.text;
}

TEST_F(BoardTest, OrdersGamesByKillsThenPointsAndPages) {
    // Three driver-made rounds with different shooting, and the kept game.
    std::vector<json> made;
    for (int spread : {40, 70, 90}) {
        TempDir play;
        std::string s = ScriptToMenu() + "click 320 405\nframes 130\n";
        for (int i = 0; i < 300; ++i)
            s += "click " + std::to_string(280 + (i * 11) % spread) +
                 " 310\nrclick 1 1\nframes 23\n";
        s += "frames 300\ntype DRIVER" + std::to_string(spread) +
             "\nkey RETURN\nframes 50\nkey F12\n";
        const DriverRun run = RunDriver(s, {"--record", "game.rec"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes("game.rec", &bytes));
        const Reply r = Post(port_, Gzip(bytes), "application/gzip");
        ASSERT_EQ(r.status, 201) << r.text;
        made.push_back(r.body["rounds"][0]);
    }
    ASSERT_EQ(Post(port_, Fixture()).status, 201);
    const Reply all = Get(port_, "/api/board?limit=100");
    ASSERT_EQ(all.body["entries"].size(), 4u);
    for (size_t i = 1; i < 4; ++i) {
        const json& a = all.body["entries"][i - 1];
        const json& b = all.body["entries"][i];
        EXPECT_TRUE(a["kills"] > b["kills"] ||
                    (a["kills"] == b["kills"] && a["points"] >= b["points"]))
            << all.text;
        EXPECT_EQ(b["place"], i + 1);
    }
    const Reply page = Get(port_, "/api/board?offset=2&limit=1");
    ASSERT_EQ(page.body["entries"].size(), 1u);
    EXPECT_EQ(page.body["entries"][0], all.body["entries"][2]);
    EXPECT_EQ(page.body["total"], 4);
    EXPECT_EQ(page.body["next"], all.body["entries"][2]["id"]);
    EXPECT_TRUE(all.body["next"].is_null()) << all.text;

    // Page by page by key: each page's next is where the following starts.
    std::string path = "/api/board?limit=3";
    std::vector<json> byKey;
    for (int i = 0; i < 3; ++i) {
        const Reply r = Get(port_, path);
        ASSERT_EQ(r.status, 200) << r.text;
        for (const json& e : r.body["entries"]) byKey.push_back(e);
        if (r.body["next"].is_null()) break;
        path = "/api/board?limit=3&after=" + std::to_string(r.body["next"].get<int64_t>());
    }
    ASSERT_EQ(byKey.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(byKey[i], all.body["entries"][i]) << i;

    // A deep offset is refused at once, pointing to the key; a key that
    // names no entry is not found.
    const Reply deep = Get(port_, "/api/board?offset=999999999999");
    EXPECT_EQ(deep.status, 400) << deep.text;
    EXPECT_NE(deep.body.value("error", "").find("after="), std::string::npos) << deep.text;
    EXPECT_EQ(Get(port_, "/api/board?offset=10000").status, 200);
    EXPECT_EQ(Get(port_, "/api/board?after=999999").status, 404);
}

struct Hostile {
    const char* name;
    std::string (*make)();
    int status;
    const char* reason;  // a part of the answer's reason
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

const Hostile kHostile[] = {
    {"BadLine", [] { return Replaced(Fixture(), "sound 1\n", "sound 1\nfly 1 2\n"); }, 422,
     "bad recording: line 7: unknown command: fly"},
    {"NotARecording", [] { return std::string("frames 100\nclick 1 1\n"); }, 422,
     "not a recording"},
    {"OtherFile", [] { return Replaced(Fixture(), "file - ZORVA Optionen", "file - /etc/passwd"); },
     422, "is not one of the game's files"},
    {"NoSavingOfTheTable",
     [] {
         const std::string f = Fixture();
         const size_t at = f.rfind("\nwrote ");
         return f.substr(0, at + 1) + f.substr(f.find('\n', at + 1) + 1);
     },
     422, "different files"},
    {"ForgedLastSaving",
     [] { return Replaced(Fixture(), "wrote 58544553544552", "wrote 59544553544552"); }, 422,
     "different files"},
    {"NoRound",
     [] {
         return std::string(
             "recording 1\nsound 1\nfile - ZORVA Highscore\nfile - ZORVA Optionen\n"
             "frame 1000000\nquit\nwrote 01000000 ZORVA Optionen\n");
     },
     422, "no round"},
    {"FramesForHours",
     [] {
         std::string r = "recording 1\nsound 1\nfile - ZORVA Highscore\nfile - ZORVA Optionen\n";
         for (int i = 0; i < 300001; ++i) r += "frame " + std::to_string(1000000 + 16 * i) + "\n";
         return r;
     },
     422, "more than 300000 frames"},
    {"ControlByte", [] { return std::string("recording 1\nbuild \x1b]0;x\x07\n"); }, 422,
     "control byte \\x1b"},
    // The build text and the comments are shown by the board: the form
    // the game writes, plain text, bounded.
    {"BuildOfAnotherForm",
     [] {
         return Replaced(Fixture(), "build zorva c789d61602b1 linux-x86_64", "build <b>zorva</b>");
     },
     422, "is not of the form the game writes"},
    {"EscapeInAComment", [] { return Replaced(Fixture(), "sound 1\n", "sound 1\n# \x1b[2J\n"); },
     422, "control byte \\x1b at byte 3 of the comment"},
    {"LongComment",
     [] { return Replaced(Fixture(), "sound 1\n", "sound 1\n#" + std::string(300, 'x') + "\n"); },
     422, "a comment longer than 256 bytes"},
    {"CommentFiller",
     [] {
         std::string filler;
         while (filler.size() < (2u << 20)) filler += "# " + std::string(60, '.') + "\n";
         return Replaced(Fixture(), "sound 1\n", "sound 1\n" + filler);
     },
     422, "more than 4096 bytes of comments"},
    // A round the driver played with 100 shots and 100 reloads between
    // two frames, recorded: a proven score, but no person's.
    {"ProgramsBurst",
     [] {
         TempDir play;
         std::string s = ScriptToMenu() + "click 320 405\nframes 130\n";
         for (int i = 0; i < 460; ++i) {
             for (int k = 0; k < 100; ++k)
                 s += "click " + std::to_string(280 + (i + k * 13) % 90) + " 300\nrclick 1 1\n";
             s += "frames 15\n";
         }
         s += "frames 200\ntype BOT\nkey RETURN\nframes 50\nkey F12\n";
         std::string bytes;
         if (RunDriver(s, {"--record", "bot.rec"}).exitCode == 0) ReadFileBytes("bot.rec", &bytes);
         return bytes;
     },
     422, "not credited: 200 presses in one frame"},
};

void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

class HostileRecordingBoardTest : public BoardTest,
                                  public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileRecordingBoardTest, IsRefusedWithItsReasonAndLeavesNothing) {
    const Hostile& c = GetParam();
    const Reply r = Post(port_, c.make());
    EXPECT_EQ(r.status, c.status) << r.text;
    EXPECT_FALSE(r.body.value("accepted", true)) << r.text;
    EXPECT_NE(r.body.value("reason", "").find(c.reason), std::string::npos) << r.text;
    EXPECT_EQ(Total(port_), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileRecordingBoardTest, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& c) {
                             return std::string(c.param.name);
                         });

TEST_F(BoardTest, RefusesHostileHttp) {
    // Wrong content type.
    EXPECT_EQ(Post(port_, Fixture(), "image/png").status, 415);
    // Larger than a recording may be: answered from the headers, before
    // the body is read.
    const std::string tooLarge =
        RawRequest(port_,
                   "POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
                   "Content-Length: " +
                       std::to_string((12 << 20) + 1) + "\r\n\r\n");
    EXPECT_EQ(tooLarge.rfind("HTTP/1.1 413", 0), 0u) << tooLarge;
    EXPECT_NE(tooLarge.find("too large: more than 12582912 bytes"), std::string::npos);
    // Not gzip after its magic bytes.
    const Reply bad = Post(port_, std::string("\x1f\x8b") + "not gzip at all", "application/gzip");
    EXPECT_EQ(bad.status, 400) << bad.text;
    // A gzip bomb: 200 kB that unpack to 200 MB.
    const Reply bomb = Post(port_, Gzip(std::string(200 << 20, '\n')), "application/gzip");
    EXPECT_EQ(bomb.status, 413) << bomb.text;
    EXPECT_NE(bomb.body.value("reason", "").find("unpacks to more than"), std::string::npos);
    // The same bomb as a Content-Encoding: unpacked as it is read, and cut
    // at the limit.
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(60, 0);
    const auto encoded = client.Post("/api/runs", {{"Content-Encoding", "gzip"}},
                                     Gzip(std::string(200 << 20, '\n')), "text/plain");
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->status, 413) << encoded->body;
    EXPECT_EQ(Total(port_), 0);
    // Nothing is left in the board's temporary folder either: recordings
    // reach their replay in memory.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        if (entry.path().filename().string().rfind("zorva-board-", 0) == 0)
            ADD_FAILURE() << "left behind: " << entry.path();
}

// A sender that sends its headers and then a byte now and then is cut off
// within the body's time, and the board goes on serving others.
TEST_F(BoardTest, CutsOffASlowSender) {
    const int s = ConnectToBoard(port_);
    ASSERT_GE(s, 0);
    const std::string head =
        "POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
        "Content-Length: 100000\r\n\r\n";
    ASSERT_EQ(send(s, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    const auto start = std::chrono::steady_clock::now();
    bool cut = false;
    for (int i = 0; i < 40 && !cut; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cut = send(s, "r", 1, MSG_NOSIGNAL) < 0;
        char answer[512];
        timeval none{0, 1000};
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
        const ssize_t n = recv(s, answer, sizeof answer, 0);
        if (n == 0) cut = true;
        if (n > 0) {
            EXPECT_NE(std::string(answer, static_cast<size_t>(n)).find("408"), std::string::npos);
            cut = true;
        }
    }
    close(s);
    EXPECT_TRUE(cut) << "the slow sender was never cut off";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(Post(port_, Fixture()).status, 201);
}

TEST(BoardRateLimit, AnswersTooManyWith429) {
    TempDir dir;
    BoardProcess board(
        {"--database", "sqlite:" + dir.File("board.sqlite"), "--max-submissions-per-minute", "2"});
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    EXPECT_EQ(Post(board.portNumber(), "recording 1\nfly\n").status, 422);
    EXPECT_EQ(Post(board.portNumber(), "recording 1\nfly\n").status, 422);
    const Reply third = Post(board.portNumber(), Fixture());
    EXPECT_EQ(third.status, 429) << third.text;
    EXPECT_NE(third.body.value("reason", "").find("at most 2 a minute"), std::string::npos);
    EXPECT_EQ(Get(board.portNumber(), "/api/board").status, 200);  // reading is limited apart
}

TEST(BoardRateLimit, LimitsReadsPerNetwork) {
    TempDir dir;
    BoardProcess board(
        {"--database", "sqlite:" + dir.File("board.sqlite"), "--max-reads-per-minute", "3"});
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    EXPECT_EQ(Get(board.portNumber(), "/api/board").status, 200);
    EXPECT_EQ(Get(board.portNumber(), "/api/runs/1").status, 404);
    EXPECT_EQ(Get(board.portNumber(), "/").status, 200);
    for (const char* path : {"/api/board", "/api/runs/1", "/api/runs/1/recording", "/"}) {
        httplib::Client client("127.0.0.1", board.portNumber());
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 429) << path;
        EXPECT_EQ(res->get_header_value("Retry-After"), "20") << path;
    }
    // Submitting is counted apart.
    EXPECT_EQ(Post(board.portNumber(), "recording 1\nfly\n").status, 422);
}

// A replay that crashes or hangs fails its own submission, and the board
// serves the next one. The child here is a script standing in for a
// broken zorva-headless.
struct BrokenReplay {
    const char* name;
    const char* script;
    const char* reason;
};

class BrokenReplayTest : public ::testing::TestWithParam<BrokenReplay> {};

TEST_P(BrokenReplayTest, FailsThatSubmissionOnly) {
    const BrokenReplay& c = GetParam();
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes("replay.sh", std::string("#!/bin/sh\n") + c.script + "\n"));
    ASSERT_EQ(chmod("replay.sh", 0700), 0);
    BoardProcess board({"--database", "sqlite:" + dir.File("board.sqlite"), "--headless",
                        dir.File("replay.sh"), "--replay-seconds", "2", "--workers", "1"},
                       dir.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    const auto start = std::chrono::steady_clock::now();
    const Reply r = Post(board.portNumber(), Fixture());
    EXPECT_EQ(r.status, 422) << r.text;
    EXPECT_NE(r.body.value("reason", "").find(c.reason), std::string::npos) << r.text;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The one worker is free again: the next submission is answered too.
    EXPECT_EQ(Post(board.portNumber(), FixtureNamed('B')).status, 422);
    EXPECT_EQ(Total(board.portNumber()), 0);
}

const BrokenReplay kBroken[] = {
    {"Crashes", "kill -SEGV $$", "the replay crashed (signal 11)"},
    {"Hangs", "exec sleep 100", "too slow: the replay took longer than 2 s"},
    {"Floods", "exec cat /dev/zero", "the replay said more than"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenReplayTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenReplay>& c) {
                             return std::string(c.param.name);
                         });

// The kept version-2 whole game (XTESTER, 3 kills, 140 points).
std::string FixtureV2() {
    std::ifstream in(
        std::string(ZORVA_SOURCE_DIR) + "/tests/driver/recordings/sdl_whole_game_v2.rec",
        std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The recording with its `nth` press line (left or right, from 0) taken out.
std::string WithoutPress(const std::string& recording, int nth) {
    size_t at = 0;
    int seen = 0;
    for (;;) {
        const size_t end = recording.find('\n', at);
        if (end == std::string::npos) return recording;
        const std::string line = recording.substr(at, end - at);
        if (line.rfind("press ", 0) == 0 || line.rfind("rpress ", 0) == 0) {
            if (seen++ == nth) return recording.substr(0, at) + recording.substr(end + 1);
        }
        at = end + 1;
    }
}

// One game sent again with presses taken out that changed nothing (misses,
// reloads of a full gun) replays to the same round: it takes no second
// place, whichever variant comes first.
TEST_F(BoardTest, VariantsOfOneGameTakeOnePlace) {
    std::string variant = FixtureV2();
    std::vector<std::string> sent = {FixtureV2()};
    for (int deleted = 2; deleted <= 6; ++deleted) {
        variant = WithoutPress(variant, 100 + 60 * deleted);  // presses inside the round
        sent.push_back(variant);
    }
    const Reply first = Post(port_, sent[0]);
    ASSERT_EQ(first.status, 201) << first.text;
    ASSERT_EQ(first.body["rounds"].size(), 1u);
    EXPECT_EQ(first.body["rounds"][0]["kills"], 3);
    EXPECT_EQ(first.body["rounds"][0]["points"], 140);
    for (size_t i = 1; i < sent.size(); ++i) {
        const Reply again = Post(port_, sent[i]);
        EXPECT_EQ(again.status, 409) << i << ": " << again.text;
        EXPECT_NE(again.body.value("reason", "").find("duplicate"), std::string::npos);
    }
    EXPECT_EQ(Total(port_), 1);
}

// A name holds one place, at its best round; a lesser round of the name is
// kept with its run and can be watched, without a place. Both kept whole
// games are XTESTER's: 3 kills and 140 points, and 1 kill and 70 points.
TEST_F(BoardTest, ListsANamesBestRoundOnceAndKeepsItsOtherRuns) {
    const Reply best = Post(port_, FixtureV2());
    ASSERT_EQ(best.status, 201) << best.text;
    EXPECT_EQ(best.body["rounds"][0]["place"], 1);
    const Reply lesser = Post(port_, Fixture());
    ASSERT_EQ(lesser.status, 201) << lesser.text;
    const json& round = lesser.body["rounds"][0];
    EXPECT_EQ(round["name"], "XTESTER");
    EXPECT_EQ(round["kills"], 1);
    EXPECT_TRUE(round["place"].is_null()) << lesser.text;

    const Reply board = Get(port_, "/api/board");
    EXPECT_EQ(board.body["total"], 1) << board.text;
    ASSERT_EQ(board.body["entries"].size(), 1u);
    EXPECT_EQ(board.body["entries"][0]["points"], 140);
    EXPECT_EQ(board.body["entries"][0]["run"], best.body["id"]);
    const std::string id = std::to_string(lesser.body["id"].get<int64_t>());
    const Reply run = Get(port_, "/api/runs/" + id);
    ASSERT_EQ(run.status, 200) << run.text;
    EXPECT_TRUE(run.body["entries"][0]["place"].is_null()) << run.text;
    EXPECT_EQ(Get(port_, "/api/runs/" + id + "/recording").text, Fixture());
}

// Display losses cost a replay far more than frames: a file of them is
// refused for its cost at once, before it is replayed.
TEST_F(BoardTest, RefusesAFileOfDisplayLossesForItsCost) {
    std::string r =
        "recording 2\nsound 1\nfile - ZORVA Highscore\nfile - ZORVA Optionen\nframe 1000000\n";
    for (int i = 0; i < 12000; ++i) r += "lose-surfaces\n+1\n";
    r += "quit\nend\n";
    const auto start = std::chrono::steady_clock::now();
    const Reply reply = Post(port_, r);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(reply.status, 422) << reply.text;
    EXPECT_NE(reply.body.value("reason", "").find("too costly: 12000 display losses"),
              std::string::npos)
        << reply.text;
    EXPECT_LT(seconds, 5.0);
    EXPECT_EQ(Total(port_), 0);
}

// A POST of `body` to the board from the loopback address `source`.
int PostFrom(const char* source, int portNumber, const std::string& body, std::string* answer) {
    const int s = ConnectToBoard(portNumber, source);
    if (s < 0) return 0;
    const std::string request =
        "POST /api/runs HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: text/plain\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    for (size_t done = 0; done < request.size();) {
        const ssize_t n = send(s, request.data() + done, request.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer->append(buffer, static_cast<size_t>(n));
    }
    close(s);
    int status = 0;
    std::sscanf(answer->c_str(), "HTTP/1.1 %d", &status);
    return status;
}

// Each address spends its own replay time: one that has spent it is
// refused, and another address is served meanwhile.
TEST(BoardReplayBudget, RefusesAnAddressOverItsReplayTimeAndServesAnother) {
    TempDir dir;
    BoardProcess board({"--database", "sqlite:" + dir.File("board.sqlite"), "--replay-budget", "1",
                        "--max-submissions-per-minute", "1000"});
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    // Each proof of the kept game costs about a tenth of a second: a
    // second of replay time is spent within a few dozen.
    int refused = 0;
    std::string answer;
    for (char name = 'A'; name <= 'T' && refused == 0; ++name) {
        answer.clear();
        const int status = PostFrom("127.0.0.2", board.portNumber(), FixtureNamed(name), &answer);
        if (status == 429) {
            refused = name;
        } else {
            ASSERT_EQ(status, 201) << answer;
        }
    }
    ASSERT_NE(refused, 0) << "20 proofs never spent a second of replay time";
    EXPECT_NE(answer.find("too much replay time: this network has spent its replay time"),
              std::string::npos)
        << answer;
    std::string other;
    // Another network is proven as before; this one stays refused.
    EXPECT_EQ(PostFrom("127.0.1.3", board.portNumber(), FixtureNamed('Y'), &other), 201) << other;
    answer.clear();
    EXPECT_EQ(PostFrom("127.0.0.2", board.portNumber(), FixtureNamed('W'), &answer), 429) << answer;
}

// The same recording sent four times at once is replayed once: the others
// wait for that proof, and are refused as duplicates once it is stored.
TEST(BoardSameRecording, SentTogetherIsReplayedOnce) {
    TempDir dir;
    const std::string board = ZORVA_BOARD_PATH;
    const std::string headless = board.substr(0, board.rfind('/') + 1) + "zorva-headless";
    // Notes each replay as an empty file (the child may write no bytes and
    // start no process), then is the real replay.
    ASSERT_TRUE(WriteFileBytes("replay.sh", "#!/bin/sh\n: > " + dir.path() + "/replay.$$\nexec " +
                                                headless + " \"$@\"\n"));
    ASSERT_EQ(chmod("replay.sh", 0700), 0);
    BoardProcess process({"--database", "sqlite:" + dir.File("board.sqlite"), "--headless",
                          dir.File("replay.sh"), "--workers", "4"},
                         dir.path());
    ASSERT_NE(process.portNumber(), 0) << process.errors();
    const std::string recording = FixtureV2();
    std::vector<int> statuses(4, 0);
    std::vector<std::thread> senders;
    for (size_t i = 0; i < statuses.size(); ++i)
        senders.emplace_back(
            [&, i] { statuses[i] = Post(process.portNumber(), recording).status; });
    for (std::thread& t : senders) t.join();
    int added = 0;
    int duplicates = 0;
    for (int status : statuses) {
        added += status == 201;
        duplicates += status == 409;
    }
    EXPECT_EQ(added, 1);
    EXPECT_EQ(duplicates, 3);
    int replays = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        replays += entry.path().filename().string().rfind("replay.", 0) == 0 &&
                   entry.path().filename() != "replay.sh";
    EXPECT_EQ(replays, 1);
}

}  // namespace
