// zorva-board: a board of proven scores. Each submitted recording is
// replayed by zorva-headless --prove in a bounded child process, and only
// the rounds the replay itself played and entered in the list go on the
// board. See README "The board of proven scores".

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "board/play_files.h"
#include "board/server.h"
#include "board/store.h"
#include "board/verifier.h"

namespace {

int Usage(const char* message) {
    std::fprintf(
        stderr,
        "zorva-board: %s\n"
        "usage: zorva-board [--listen HOST:NUMBER] [--database sqlite:FILE | "
        "postgresql://...]\n"
        "       [--max-submissions-per-minute N] [--workers N] [--headless PATH]\n"
        "       [--read-timeout SECONDS] [--body-seconds SECONDS] [--replay-seconds S]\n"
        "       [--replay-budget SECONDS]   (each address's replay time, filled every 600 s)\n"
        "       [--play-dir FOLDER]   (the browser build, dist/web, served under /play/)\n",
        message);
    return 2;
}

bool ParseBounded(const char* text, int low, int high, int* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

// zorva-headless beside this program.
std::string HeadlessBesideUs() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "zorva-headless";
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + "zorva-headless";
}

}  // namespace

int main(int argc, char** argv) {
    board::ServerOptions options;
    std::string database = "sqlite:zorva-board.sqlite";
    std::string headless = HeadlessBesideUs();
    std::string playDir;
    board::VerifyLimits limits;
    int workers = static_cast<int>(std::thread::hardware_concurrency());
    if (workers < 1) workers = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage((arg + " needs a value").c_str());
        const char* value = argv[++i];
        if (arg == "--listen") {
            const std::string text = value;
            const size_t colon = text.rfind(':');
            if (colon == std::string::npos || colon == 0 ||
                !ParseBounded(text.c_str() + colon + 1, 0, 65535, &options.portNumber))
                return Usage("--listen takes HOST:NUMBER");
            options.host = text.substr(0, colon);
        } else if (arg == "--database") {
            database = value;
        } else if (arg == "--max-submissions-per-minute") {
            if (!ParseBounded(value, 1, 1000000, &options.submissionsPerMinute))
                return Usage("--max-submissions-per-minute takes a number from 1");
        } else if (arg == "--read-timeout") {
            if (!ParseBounded(value, 1, 3600, &options.readTimeoutSeconds))
                return Usage("--read-timeout takes seconds");
        } else if (arg == "--body-seconds") {
            if (!ParseBounded(value, 1, 3600, &options.bodySeconds))
                return Usage("--body-seconds takes seconds");
        } else if (arg == "--replay-seconds") {
            if (!ParseBounded(value, 1, 3600, &limits.wallSeconds))
                return Usage("--replay-seconds takes seconds");
            if (limits.cpuSeconds > limits.wallSeconds) limits.cpuSeconds = limits.wallSeconds;
        } else if (arg == "--replay-budget") {
            int seconds = 0;
            if (!ParseBounded(value, 1, 86400, &seconds))
                return Usage("--replay-budget takes seconds");
            limits.addressSeconds = seconds;
        } else if (arg == "--workers") {
            if (!ParseBounded(value, 1, 1024, &workers)) return Usage("--workers takes a number");
        } else if (arg == "--headless") {
            headless = value;
        } else if (arg == "--play-dir") {
            playDir = value;
            if (playDir.empty()) return Usage("--play-dir takes a folder");
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (access(headless.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "zorva-board: cannot run %s\n", headless.c_str());
        return 1;
    }
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    board::PlayFiles play;
    if (!playDir.empty() && !play.Load(playDir, &error)) {
        std::fprintf(stderr, "zorva-board: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<board::Store> store = board::OpenStore(database, &error);
    if (!store || !store->Migrate(&error)) {
        std::fprintf(stderr, "zorva-board: %s\n", error.c_str());
        return 1;
    }
    board::Verifier verifier(headless, workers, limits);
    const bool served = board::Serve(options, play, *store, verifier, &error);
    if (!served) {
        std::fprintf(stderr, "zorva-board: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
