#pragma once
// The moderator's commands, beside the server in the same program:
//
//   zorva-board hide ID --reason TEXT [--database D] [--by NAME]
//   zorva-board unhide ID [--reason TEXT] [--database D] [--by NAME]
//
// A hidden run leaves the board and its places at once, for every board
// serving the same database, and stays in the store: /api/runs/ID says it
// is hidden and why, its recording is not served, and the same recording
// sent again is still a duplicate. Who did it (--by, or the user running
// the command), when and why is kept in the moderation log.

#include <string>

namespace board {

// The longest reason and moderator's name the log keeps.
constexpr size_t kMaxReasonBytes = 500;
constexpr size_t kMaxModeratorBytes = 64;

bool IsModerationCommand(const std::string& word);
// argv[0] is the program, argv[1] "hide" or "unhide". The exit status: 0
// done, 1 when nothing changed (no such run, hidden or shown already) or
// the database failed, 2 for a wrong command line.
int RunModeration(int argc, char** argv);

}  // namespace board
