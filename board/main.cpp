// zorva-board: a board of proven scores. Each submitted recording is
// replayed by zorva-headless --prove in a bounded child process, and only
// the rounds the replay itself played and entered in the list go on the
// board. See README "The board of proven scores".

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>

#include "board/moderation.h"
#include "board/play_files.h"
#include "board/server.h"
#include "board/store.h"
#include "board/verifier.h"

namespace {

// Returns the exit status for a wrong command line, so main can print and leave in one statement.
int Usage(const char* message) {
    std::fprintf(
        stderr,
        "zorva-board: %s\n"
        "usage: zorva-board [--listen HOST:NUMBER] [--database sqlite:FILE | "
        "postgresql://...]\n"
        "       [--max-submissions-per-minute N] [--max-reads-per-minute N]\n"
        "       [--workers N] [--headless PATH]\n"
        "       [--read-timeout SECONDS] [--header-seconds S] [--body-seconds S]\n"
        "       [--send-seconds S] [--replay-seconds S] [--max-connections N]\n"
        "       [--connections-per-address N] [--body-memory MIB] [--waiting-submissions N]\n"
        "       [--replay-budget SECONDS]   (each network's replay time, filled every 600 s)\n"
        "       [--play-dir FOLDER]   (the browser build, dist/web, served under /play/)\n"
        "       [--access-log FILE]   (one line per request; standard error without it)\n"
        "       zorva-board hide ID --reason TEXT [--database D] [--by NAME]\n"
        "       zorva-board unhide ID [--reason TEXT] [--database D] [--by NAME]\n",
        message);
    return 2;
}

// Writes *out only when the text passes, so a refused value leaves the default as it was. strtol
// must stop at the terminating zero: "12x" stops at the x and is refused, and an empty text is
// caught by its first character. A number too long for a long comes back as the largest or
// smallest long, which the bounds passed in this program refuse as well.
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
    // readlink adds no terminating zero, so the path below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // The bare name is then looked up in the working directory by main's access check, which does
    // not search PATH.
    if (n <= 0) return "zorva-headless";
    std::string path(self, static_cast<size_t>(n));
    // The + 1 keeps the slash: "/opt/board/zorva-board" gives "/opt/board/zorva-headless".
    return path.substr(0, path.rfind('/') + 1) + "zorva-headless";
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the server's options are read, so hide and unhide need neither zorva-headless
    // nor a play folder.
    if (argc > 1 && board::IsModerationCommand(argv[1])) return board::RunModeration(argc, argv);
    board::ServerOptions options;
    std::string database = "sqlite:zorva-board.sqlite";
    std::string headless = HeadlessBesideUs();
    std::string playDir;
    board::VerifyLimits limits;
    // hardware_concurrency may give 0 when the count is unknown; one worker is then the least that
    // can prove anything.
    int workers = static_cast<int>(std::thread::hardware_concurrency());
    if (workers < 1) workers = 1;
    // The options that take a whole number, its bounds, and what it is.
    const struct {
        const char* name;
        int low, high;
        // Points at the setting itself, so ParseBounded stores an accepted value with no further
        // step.
        int* value;
        const char* takes;
    } kNumbers[] = {
        {"--max-submissions-per-minute", 1, 1000000, &options.submissionsPerMinute,
         "a number from 1"},
        {"--max-reads-per-minute", 1, 1000000, &options.readsPerMinute, "a number from 1"},
        {"--read-timeout", 1, 3600, &options.readTimeoutSeconds, "seconds"},
        {"--header-seconds", 1, 3600, &options.headerSeconds, "seconds"},
        {"--send-seconds", 1, 3600, &options.sendSeconds, "seconds"},
        {"--body-seconds", 1, 3600, &options.bodySeconds, "seconds"},
        {"--max-connections", 1, 1000000, &options.maxConnections, "a number from 1"},
        {"--connections-per-address", 1, 1000000, &options.connectionsPerAddress,
         "a number from 1"},
        {"--waiting-submissions", 1, 1000000, &options.waitingSubmissions, "a number from 1"},
        {"--workers", 1, 1024, &workers, "a number"},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes a value, so a last word without one is refused here, even before it is
        // known whether the option exists.
        if (i + 1 >= argc) return Usage((arg + " needs a value").c_str());
        const char* value = argv[++i];
        const auto number = std::find_if(std::begin(kNumbers), std::end(kNumbers),
                                         [&](const auto& n) { return arg == n.name; });
        if (number != std::end(kNumbers)) {
            if (!ParseBounded(value, number->low, number->high, number->value))
                return Usage((arg + " takes " + number->takes).c_str());
        } else if (arg == "--listen") {
            const std::string text = value;
            // The last colon splits, so a host with colons of its own stays whole: "::1:8080"
            // gives "::1" and 8080.
            const size_t colon = text.rfind(':');
            if (colon == std::string::npos || colon == 0 ||
                !ParseBounded(text.c_str() + colon + 1, 0, 65535, &options.portNumber))
                return Usage("--listen takes HOST:NUMBER");
            options.host = text.substr(0, colon);
        } else if (arg == "--database") {
            database = value;
        } else if (arg == "--body-memory") {
            int mib = 0;
            if (!ParseBounded(value, 1, 1 << 20, &mib))
                return Usage("--body-memory takes MiB from 1");
            // The cast comes before the shift because 4096 << 20 is 2^32, more than an int holds.
            options.bodyMemoryBytes = static_cast<size_t>(mib) << 20;
        } else if (arg == "--replay-seconds") {
            if (!ParseBounded(value, 1, 3600, &limits.wallSeconds))
                return Usage("--replay-seconds takes seconds");
            // Keeps the processor limit from exceeding the wall limit. It is only lowered here; a
            // longer wall time leaves it unchanged.
            if (limits.cpuSeconds > limits.wallSeconds) limits.cpuSeconds = limits.wallSeconds;
        } else if (arg == "--replay-budget") {
            int seconds = 0;
            if (!ParseBounded(value, 1, 86400, &seconds))
                return Usage("--replay-budget takes seconds");
            limits.addressSeconds = seconds;
        } else if (arg == "--headless") {
            headless = value;
        } else if (arg == "--access-log") {
            options.accessLog = value;
            if (options.accessLog.empty()) return Usage("--access-log takes a file");
        } else if (arg == "--play-dir") {
            playDir = value;
            // An empty folder would look like no option at all further down, and the browser build
            // would be left out without a word.
            if (playDir.empty()) return Usage("--play-dir takes a folder");
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    // Checked before the database is opened, so a wrong path ends the program with nothing
    // touched.
    if (access(headless.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "zorva-board: cannot run %s\n", headless.c_str());
        return 1;
    }
    // Writing to a socket or pipe whose other end has closed would end the process by default;
    // ignored, the write fails with EPIPE instead.
    signal(SIGPIPE, SIG_IGN);
    // A file size limit makes a write fail (EFBIG) instead of ending the
    // board: the write is refused like one on a full disk.
    signal(SIGXFSZ, SIG_IGN);

    std::string error;
    // Stays as constructed when no folder is given; Serve receives it either way.
    board::PlayFiles play;
    if (!playDir.empty() && !play.Load(playDir, &error)) {
        std::fprintf(stderr, "zorva-board: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<board::Store> store = board::OpenStore(database, &error);
    // The order matters: Migrate runs only on a store that opened, and the schema is brought up to
    // date before the server can use it. Both steps report through the same error text.
    if (!store || !store->Migrate(&error)) {
        std::fprintf(stderr, "zorva-board: %s\n", error.c_str());
        return 1;
    }
    // Set only after parsing, when --workers is final, so the server's options and the verifier
    // get the same number.
    options.workers = workers;
    board::Verifier verifier(headless, workers, limits);
    // Play files, store and verifier are locals of main, so they last until Serve has returned.
    const bool served = board::Serve(options, play, *store, verifier, &error);
    if (!served) {
        std::fprintf(stderr, "zorva-board: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
