// The player's side: `zorva --submit FILE --board URL`, through the
// launcher, sends the recording to a real board and prints its answer; the
// launcher's help names the command.

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/board/board_process.h"
#include "tests/support/temp_dir.h"

namespace {

struct Ran {
    int exitCode = -1;
    std::string output;
};

Ran RunCommand(const std::string& command) {
    Ran r;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Submit, SendsTheRecordingAndPrintsTheBoardsAnswer) {
    TempDir dir;
    BoardProcess board({"--database", "sqlite:" + dir.File("board.sqlite")}, dir.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    ASSERT_TRUE(WriteFileBytes("game.rec", Fixture()));
    const std::string url = "http://127.0.0.1:" + std::to_string(board.portNumber());
    const std::string submit =
        std::string(ZORVA_LAUNCHER_PATH) + " --submit game.rec --board " + url;

    const Ran first = RunCommand(submit);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json answer = nlohmann::json::parse(first.output, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << first.output;
    EXPECT_TRUE(answer["accepted"].get<bool>());
    EXPECT_EQ(answer["rounds"][0]["name"], "XTESTER");

    const Ran again = RunCommand(submit);
    EXPECT_EQ(again.exitCode, 1) << again.output;
    EXPECT_NE(again.output.find("duplicate"), std::string::npos) << again.output;

    const Ran nowhere = RunCommand(std::string(ZORVA_LAUNCHER_PATH) +
                                   " --submit game.rec --board https://127.0.0.1:1");
    EXPECT_EQ(nowhere.exitCode, 2) << nowhere.output;
    EXPECT_NE(nowhere.output.find("--board takes http://"), std::string::npos);
}

TEST(Submit, TheLaunchersHelpNamesIt) {
    const Ran help = RunCommand(std::string(ZORVA_LAUNCHER_PATH) + " --help");
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_NE(help.output.find("zorva --submit RECORDING --board URL"), std::string::npos)
        << help.output;
}

}  // namespace
