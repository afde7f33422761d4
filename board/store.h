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
};

struct StoredRun {
    int64_t id = 0;
    std::string hash;
    std::string build;
    std::string date;
    std::vector<Entry> entries;
};

enum class AddOutcome { Added, Duplicate, Failed };

class Store {
public:
    virtual ~Store() = default;
    // Brings the schema up to the newest version, each migration in its
    // own transaction; several processes may start at once.
    virtual bool Migrate(std::string* error) = 0;
    virtual bool HasRecording(const std::string& hash) = 0;
    // The run, its recording and its rounds in one transaction: all of it
    // is stored or none. A recording, a game or a round (its `game`)
    // already stored is a Duplicate, also when another process stored it a
    // moment ago.
    virtual AddOutcome AddRun(const std::string& hash, const std::string& game,
                              const std::string& build, const std::string& recording,
                              const std::string& proof, const std::vector<ProvenRound>& rounds,
                              StoredRun* added, std::string* error) = 0;
    // `limit` entries in board order from `offset`, and how many there are:
    // each name's best round, once.
    virtual bool ReadBoard(int64_t offset, int64_t limit, std::vector<Entry>* entries,
                           int64_t* total, std::string* error) = 0;
    // False when there is no such run.
    virtual bool FindRun(int64_t id, StoredRun* run) = 0;
    virtual bool FindRecording(int64_t id, std::string* recording) = 0;
};

// "sqlite:FILE" or "postgresql://..." (a libpq connection URI).
std::unique_ptr<Store> OpenStore(const std::string& database, std::string* error);
std::unique_ptr<Store> OpenSqliteStore(const std::string& file, std::string* error);
std::unique_ptr<Store> OpenPostgresStore(const std::string& uri, std::string* error);

// The current time as the board writes dates.
std::string UtcNow();

}  // namespace board
