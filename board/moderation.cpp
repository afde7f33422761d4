/*
 * Carries out a hide or unhide command directly on the database, with no server involved. The
 * whole command line is checked before the store is opened, so a mistyped command changes nothing
 * and ends with status 2. The store is then migrated and asked for the change, and its outcome
 * becomes a message and an exit status.
 */
#include "board/moderation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "board/store.h"

namespace board {
namespace {

int Usage(const char* message) {
    std::fprintf(stderr,
                 "zorva-board: %s\n"
                 "usage: zorva-board hide ID --reason TEXT [--database D] [--by NAME]\n"
                 "       zorva-board unhide ID [--reason TEXT] [--database D] [--by NAME]\n",
                 message);
    return 2;
}

// A run's number as the API writes it: 1 to 18 digits.
bool ParseRunId(const std::string& text, int64_t* id) {
    // Eighteen digits stay below 10^18, which fits int64_t, so the conversion cannot overflow.
    if (text.empty() || text.size() > 18) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *id = std::strtoll(text.c_str(), nullptr, 10);
    // Zeros alone, such as "000", pass the digit check and are refused here.
    return *id > 0;
}

// Printable text of at most `limit` bytes: no line breaks or control
// characters in the log, and none to fool a reader of /api/runs/ID.
bool Printable(const std::string& text, size_t limit) {
    // The limit counts bytes, so a letter that takes two bytes in UTF-8 counts twice.
    if (text.size() > limit) return false;
    // The unsigned cast lets UTF-8 bytes from 0x80 up pass; as negative chars they would fall
    // below 0x20 and be refused.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

// The name of the user running the command.
std::string UserName() {
    // Null when the user has no account entry, as can happen in a container; the number then
    // stands in, as in "uid 1000".
    const passwd* user = getpwuid(geteuid());
    if (user && user->pw_name && *user->pw_name) return std::string(user->pw_name);
    return "uid " + std::to_string(geteuid());
}

}  // namespace

bool IsModerationCommand(const std::string& word) { return word == "hide" || word == "unhide"; }

// main calls this only after IsModerationCommand has accepted argv[1], so that word exists, and
// one that is not "hide" is "unhide".
int RunModeration(int argc, char** argv) {
    const std::string command = argv[1];
    const bool hide = command == "hide";
    if (argc < 3) return Usage((command + " needs the run's number").c_str());
    int64_t id = 0;
    if (!ParseRunId(argv[2], &id)) return Usage("the run's number is 1 to 18 digits");
    std::string database = "sqlite:zorva-board.sqlite";
    std::string reason;
    bool reasonGiven = false;
    std::string moderator = UserName();
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage((arg + " needs a value").c_str());
        const std::string value = argv[++i];
        if (arg == "--database") {
            database = value;
        } else if (arg == "--reason") {
            reason = value;
            reasonGiven = true;
        } else if (arg == "--by") {
            moderator = value;
            if (moderator.empty()) return Usage("--by takes a name");
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    // Tested after the loop because options come in any order. unhide may go without a reason and
    // then hands the store an empty one.
    if (hide && (!reasonGiven || reason.empty())) return Usage("hide needs --reason TEXT");
    // The messages here and below spell out 500 and 64, so they must change along with the
    // constants.
    if (!Printable(reason, kMaxReasonBytes))
        return Usage("--reason takes printable text of at most 500 bytes");
    if (!Printable(moderator, kMaxModeratorBytes))
        return Usage("--by takes a printable name of at most 64 bytes");

    std::string error;
    std::unique_ptr<Store> store = OpenStore(database, &error);
    // Brings an older or new database up to the current schema first, so the command does not
    // depend on a server having run.
    if (!store || !store->Migrate(&error)) {
        std::fprintf(stderr, "zorva-board: %s\n", error.c_str());
        return 1;
    }
    const ModerationOutcome outcome = hide ? store->Hide(id, reason, moderator, &error)
                                           : store->Unhide(id, reason, moderator, &error);
    const std::string run = "run " + std::to_string(id);
    switch (outcome) {
        case ModerationOutcome::Done:
            std::printf("%s %s\n", run.c_str(), hide ? "hidden" : "shown again");
            return 0;
        case ModerationOutcome::Unchanged:
            std::fprintf(stderr, "zorva-board: %s is %s already\n", run.c_str(),
                         hide ? "hidden" : "not hidden");
            return 1;
        case ModerationOutcome::NoSuchRun:
            std::fprintf(stderr, "zorva-board: there is no %s\n", run.c_str());
            return 1;
        // Leaves the switch to print the error text the store filled in.
        case ModerationOutcome::Failed:
            break;
    }
    std::fprintf(stderr, "zorva-board: %s\n", error.c_str());
    return 1;
}

}  // namespace board
