#include "tests/support/driver_run.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

constexpr int kDriverDeadlineSeconds = 300;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

#if defined(_WIN32)
// cmd.exe runs the command: double quotes, and the test's arguments hold
// none of its own.
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

int ExitCode(int status) { return status; }
#else
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
#endif

}  // namespace

std::vector<nlohmann::json> DriverRun::With(const std::string& key) const {
    std::vector<nlohmann::json> out;
    for (const auto& line : lines)
        if (line.is_object() && line.contains(key)) out.push_back(line);
    return out;
}

std::vector<nlohmann::json> DriverRun::States() const { return With("tick"); }

DriverRun RunDriverWith(const std::vector<std::string>& arguments) {
    DriverRun run;
    const std::string outPath = ".driver-out";
    const std::string errPath = ".driver-err";
#if defined(_WIN32)
    // The test program's own time limit (CTest's) covers a driver that hangs.
    std::string command = Quote(ZORVA_HEADLESS_PATH);
#else
    // A driver that hangs is stopped rather than holding the test run.
    std::string command = "timeout -k 10 " + std::to_string(kDriverDeadlineSeconds) + " " +
                          Quote(ZORVA_HEADLESS_PATH);
#endif
    for (const std::string& a : arguments) command += " " + Quote(a);
    command += " >" + outPath + " 2>" + errPath;
#if defined(_WIN32)
    // cmd.exe /c drops the first and the last quote of a line that starts
    // with one; a pair around the whole keeps the inner quotes.
    command = "\"" + command + "\"";
#endif
    int status = std::system(command.c_str());
#if defined(_WIN32)
    // -1: the command processor itself could not be started; 9009: it
    // started but could not start the driver ("Can't recognize ... as an
    // internal or external command"). Wine under load does both now and
    // then, and the driver never ran (its own exit codes are 0 to 3): run
    // it again.
    for (int attempt = 0; (status == -1 || status == 9009) && attempt < 2; ++attempt)
        status = std::system(command.c_str());
#endif
    run.exitCode = ExitCode(status);

    run.output = Slurp(outPath);
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
        run.lines.push_back(parsed);
    }
    run.errors = Slurp(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return run;
}

DriverRun RunDriver(const std::string& script, const std::vector<std::string>& options) {
    const std::string scriptPath = ".driver-script";
    {
        std::ofstream out(scriptPath, std::ios::binary);
        out << script;
    }
    std::vector<std::string> arguments = options;
    arguments.push_back(scriptPath);
    DriverRun run = RunDriverWith(arguments);
    std::remove(scriptPath.c_str());
    return run;
}

std::string ScriptToMenu() { return "frames 700\n"; }
