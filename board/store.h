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
};

struct Entry {
    int64_t place = 0;  // 1 is the best on the whole board
    int64_t id = 0;
    int64_t run = 0;  // the run's id
    std::string name;
    int32_t kills = 0;
    int32_t points = 0;
    std::string build;
    std::string date;  // UTC, ISO 8601
    std::string hash;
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

enum class AddOutcome { Added, Duplicate, Failed };

// Hiding or showing a run again: Unchanged when it was hidden (or shown)
// already.
enum class ModerationOutcome { Done, Unchanged, NoSuchRun, Failed };

class Store {
public:
    virtual ~Store() = default;
    // Brings the schema up to the newest version, each migration in its
    // own transaction; several processes may start at once.
    virtual bool Migrate(std::string* error) = 0;
    virtual bool HasRecording(const std::string& hash) = 0;
    // The run, its recording and its rounds in one transaction: all of it
    // is stored or none. A recording or a game already stored (either
    // hash) is a Duplicate, also when another process stored it a moment
    // ago.
    virtual AddOutcome AddRun(const std::string& hash, const std::string& game,
                              const std::string& build, const std::string& recording,
                              const std::string& proof, const std::vector<ProvenRound>& rounds,
                              StoredRun* added, std::string* error) = 0;
    // `limit` entries in board order from `offset`, and how many there are;
    // the entries of hidden runs are left out.
    virtual bool ReadBoard(int64_t offset, int64_t limit, std::vector<Entry>* entries,
                           int64_t* total, std::string* error) = 0;
    // False when there is no such run; a hidden one is found, and says so.
    virtual bool FindRun(int64_t id, StoredRun* run) = 0;
    // False when there is no such run or it is hidden.
    virtual bool FindRecording(int64_t id, std::string* recording) = 0;

    // Whether the database answers a statement now.
    virtual bool Healthy(std::string* error) = 0;
    // Takes the run off the board, or puts it back, and notes who did it,
    // when and why in the moderation log, in one transaction. Other board
    // processes on the same database see it at their next request.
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
