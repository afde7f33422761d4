#pragma once
// The board's store: the proven runs (each with its recording) and the
// rounds they put on the board. One interface over SQLite (one file, the
// default) and PostgreSQL (shared by several board processes), both
// through sql_store.cpp. Every statement is fixed text with parameters;
// nothing a recording or a request holds is ever part of a statement.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace board {

struct ProvenRound {
    std::string name;
    int32_t kills = 0;
    int32_t points = 0;
    // What the round played (submission.h says what goes into it); empty
    // when unknown. One round is stored once however it was sent.
    std::string game;
};

struct Entry {
    // 1 is the best on the whole board. The board lists each name's best
    // round once; another round of that name has no place (0).
    int64_t place = 0;
    int64_t id = 0;
    int64_t run = 0;  // the run's id
    std::string name;
    int32_t kills = 0;
    int32_t points = 0;
    std::string build;
    std::string date;  // UTC, ISO 8601
    std::string hash;
    // Among the entries with the same kills and points: 0 for the first
    // stored, -1 for the next, and so on. Descending like kills and points,
    // so that (kills, points, entered) descending is the board order.
    int64_t entered = 0;
};

struct StoredRun {
    int64_t id = 0;
    std::string hash;
    std::string build;
    std::string date;
    std::vector<Entry> entries;  // a hidden run's entries have place 0
    // Hidden by a moderator: off the board and its places, kept in the store.
    bool hidden = false;
    std::string hiddenReason;
    std::string hiddenAt;  // UTC, ISO 8601
};

// Failed: nothing was stored, the database could not take it just now.
enum class AddOutcome { Added, Duplicate, Failed };

// Unavailable: the database cannot answer just now (down, unreachable, a
// disk that fails); the question may be asked again later.
enum class Lookup { Found, Missing, Unavailable };

// Where a page of the board starts: after the entry `after` (an entry's id,
// the key a previous page gave as its `next`), or else at `offset`.
struct PageStart {
    int64_t after = 0;
    int64_t offset = 0;
};

struct BoardSlice {
    std::vector<Entry> entries;
    int64_t total = 0;
    // The id of the last entry when more follow it, else 0.
    int64_t next = 0;
};
// Hiding or showing a run again: Unchanged when it was hidden (or shown)
// already.
enum class ModerationOutcome { Done, Unchanged, NoSuchRun, Failed };

class Store {
public:
    virtual ~Store() = default;
    // Brings the schema up to the newest version, each migration in its
    // own transaction; several processes may start at once.
    virtual bool Migrate(std::string* error) = 0;
    virtual Lookup HasRecording(const std::string& hash) = 0;
    // The run, its recording and its rounds in one transaction: all of it
    // is stored or none. A recording, a game or a round (its `game`)
    // already stored is a Duplicate, also when another process stored it a
    // moment ago.
    virtual AddOutcome AddRun(const std::string& hash, const std::string& game,
                              const std::string& build, const std::string& recording,
                              const std::string& proof, const std::vector<ProvenRound>& rounds,
                              StoredRun* added, std::string* error) = 0;
    // `limit` entries in board order from `start`, and how many there are:
    // each name's best round of the runs not hidden, once. Missing when
    // `start.after` names no entry on the board.
    virtual Lookup ReadBoard(const PageStart& start, int64_t limit, BoardSlice* slice,
                             std::string* error) = 0;
    // A hidden run is found, and says so.
    virtual Lookup FindRun(int64_t id, StoredRun* run) = 0;
    // Missing when there is no such run or it is hidden.
    virtual Lookup FindRecording(int64_t id, std::string* recording) = 0;
    // Seconds a client had best wait before asking again after Unavailable
    // or Failed.
    virtual int RetryAfterSeconds() = 0;

    // Whether the database answers a statement now.
    virtual bool Healthy(std::string* error) = 0;
    // Takes the run off the board, or puts it back, and notes who did it,
    // when and why in the moderation log, in one transaction: its rounds
    // leave the board, and each name's best shown round takes its place.
    // Other board processes on the same database see it at their next
    // request.
    virtual ModerationOutcome Hide(int64_t id, const std::string& reason,
                                   const std::string& moderator, std::string* error) = 0;
    virtual ModerationOutcome Unhide(int64_t id, const std::string& reason,
                                     const std::string& moderator, std::string* error) = 0;
};

// "sqlite:FILE" or "postgresql://..." (a libpq connection URI).
std::unique_ptr<Store> OpenStore(const std::string& database, std::string* error);
std::unique_ptr<Store> OpenSqliteStore(const std::string& file, std::string* error);
std::unique_ptr<Store> OpenPostgresStore(const std::string& uri, std::string* error);

// The current time as the board writes dates.
std::string UtcNow();

}  // namespace board
