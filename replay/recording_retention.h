#pragma once
// Which of the game's recordings stay in the recordings folder. Every
// recording of a game whose result is still in the highscore list is kept;
// beyond those, the newest games are kept up to 100 games or 20 MB,
// whichever limit comes first, and every older one is removed. The game
// applies the rule once at start-up, after its start succeeded.
//
// A recording belongs to a row of the list when its game entered that row:
// the row is in the last highscore table the recording says the game wrote
// ("wrote ... ZORVA Highscore", at its end) and not in the table it read at
// its start ("file ... ZORVA Highscore", at its beginning). Only the first
// and last few kilobytes of each file are read. Each row of today's list
// belongs to one recording at most (the newest that entered it), so files
// that claim rows, cut or forged, can never keep more than ten.

#include <cstddef>
#include <cstdint>

struct HighscoreTable;

namespace replay {

struct RetentionLimits {
    int games;       // the newest games kept beyond those in the list
    uint64_t bytes;  // and their size together at most
};

constexpr RetentionLimits kRetentionLimits{100, uint64_t{20} << 20};

// The size of a highscore table's file image (store/highscore_table.h).
constexpr size_t kTableImageBytes = 280;

// The longest name the game gives a recording, its zero byte included.
constexpr size_t kRecordingNameSize = 32;

// True for a name the game gives its recordings and nothing else:
// "zorva-YYYYMMDD-HHMMSS.rec" or "zorva-YYYYMMDD-HHMMSS-N.rec", N from 1 to
// 99.
bool IsRecordingName(const char* name);

// True when the recording named `a` was started after the one named `b`
// (both recording names): by the time in the name, then by its number.
bool StartedAfter(const char* a, const char* b);

// The rows of `listed` that the recorded game entered: its start (`head`,
// the file's first bytes) and its end (`tail`, its last bytes) are searched
// for the tables it read and wrote. Bit i is set for row i of `listed`.
// 0 when the text holds no complete table written.
unsigned EnteredListedRows(const char* head, size_t headSize, const char* tail, size_t tailSize,
                           const HighscoreTable& listed);

// The same from the tables themselves: the one the game read at its start
// and the last it wrote.
unsigned EnteredRows(const HighscoreTable& before, const HighscoreTable& after,
                     const HighscoreTable& listed);
// Bit i set for each row of `listed` that holds a result.
unsigned ListedRows(const HighscoreTable& listed);
// The table's file image (kTableImageBytes), for a host that keeps a
// game's tables beside its recording.
void TableImage(const HighscoreTable& table, uint8_t* image);

// One recording as the rule sees it.
struct RecordingFacts {
    uint64_t bytes;
    bool listed;  // a row of the list belongs to it
};

// Marks in `keep` which recordings stay: `recordings` are in order newest
// first.
void ChooseKeptRecordings(const RecordingFacts* recordings, size_t count,
                          const RetentionLimits& limits, bool* keep);

// A game whose tables are known (the browser keeps them beside its
// recording): its size, and the file images (HIGHSCORE_FILE_SIZE bytes) of
// the table it read at its start and of the last it wrote.
struct KeptGame {
    uint64_t bytes;
    const uint8_t* before;
    const uint8_t* after;
};

// The whole rule over games in order newest first, `listed` the list's
// image now: each row of the list belongs to the newest game that entered
// it, then ChooseKeptRecordings. Fills `facts` (the size and whether a row
// belongs to it) and `keep`.
void ChooseKeptGames(const KeptGame* games, size_t count, const uint8_t* listed,
                     const RetentionLimits& limits, RecordingFacts* facts, bool* keep);

struct RetentionOutcome {
    int kept;     // recordings that stay, `current` among them
    int listed;   // of those, kept for a row of the list
    int removed;  // older ones removed
    int failed;   // older ones that could not be removed
};

// Applies the rule to the recordings in `folder`. The recording named
// `current` (the one this session writes; may be null) always stays, as
// the newest. Files not named like a recording, links and anything but
// regular files are never touched. At most kMaxRecordingsSeen recordings
// are looked at in one start; more wait for the next.
constexpr size_t kMaxRecordingsSeen = 200000;
RetentionOutcome CleanRecordings(const char* folder, const char* current,
                                 const HighscoreTable& listed, const RetentionLimits& limits);

}  // namespace replay
