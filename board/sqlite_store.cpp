// The board's store in one SQLite file. Written ahead (WAL) and synced in
// full at each commit, so a board killed at any moment keeps every run it
// answered as accepted and none half-written.

#include <sqlite3.h>

#include <mutex>

#include "board/migrations.h"
#include "board/store.h"

namespace board {
namespace {

// A prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // A failed prepare leaves s_ null. SQLite answers binds and steps on a null statement with
        // an error code, so the failure then surfaces as a Step that is neither SQLITE_ROW nor
        // SQLITE_DONE.
        ok_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(s_); }
    bool ok() const { return ok_; }
    void Bind(int i, int64_t v) { sqlite3_bind_int64(s_, i, v); }
    void Bind(int i, const std::string& v) {
        // Parameters count from 1, columns from 0. SQLITE_TRANSIENT makes SQLite copy the bytes at
        // once, so the string may die before Step; the explicit length keeps embedded zero bytes.
        sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void BindBlob(int i, const std::string& v) {
        sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(s_); }
    int64_t Int(int i) { return sqlite3_column_int64(s_, i); }
    std::string Text(int i) {
        // Reading as a blob returns the stored bytes, so this serves text columns and the
        // recording alike. SQLite gives a null pointer for NULL and for a zero-length blob; both
        // become an empty string. The copy is needed because the pointer lasts only until the next
        // step or finalize.
        const void* p = sqlite3_column_blob(s_, i);
        return p ? std::string(static_cast<const char*>(p),
                               static_cast<size_t>(sqlite3_column_bytes(s_, i)))
                 : std::string();
    }

private:
    sqlite3_stmt* s_ = nullptr;
    bool ok_ = false;
};

// Read takes these columns by position, 0 to 7, so a change of order here must be made there too.
constexpr const char* kBoardRows =
    "SELECT e.id, e.run_id, e.name, e.kills, e.points, r.build, r.submitted_at, r.hash"
    " FROM entries e JOIN runs r ON r.id = e.run_id";
// A place is one more than the number of entries ahead: more kills, then more points, then the
// lower id. With (kills, points, id) of (10, 500, 1), (10, 500, 2) and (9, 900, 3), the second has
// one entry ahead and gets place 2. Board sorts by the same keys, so both ways of placing must
// change together.
constexpr const char* kPlace =
    "SELECT COUNT(*) + 1 FROM entries WHERE kills > ?1 OR (kills = ?1 AND points > ?2)"
    " OR (kills = ?1 AND points = ?2 AND id < ?3)";

// One connection shared by all callers under mutex_. The public methods take the lock; the private
// helpers expect it held and must not take it, since std::mutex is not recursive.
class SqliteStore : public Store {
public:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    ~SqliteStore() override { sqlite3_close(db_); }

    bool Migrate(std::string* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)",
                  error))
            return false;
        for (const Migration& m : kSqliteMigrations) {
            // The write lock is taken before the version is looked up, so two processes starting
            // on one file cannot both apply a migration. Each migration has its own transaction:
            // if the third fails, the first two stay.
            if (!Exec("BEGIN IMMEDIATE", error)) return false;
            Statement seen(db_, "SELECT 1 FROM schema_migrations WHERE version = ?1");
            seen.Bind(1, m.version);
            if (seen.Step() == SQLITE_ROW) {
                Exec("COMMIT", error);
                continue;
            }
            Statement note(db_, "INSERT INTO schema_migrations (version) VALUES (?1)");
            note.Bind(1, m.version);
            // The schema change and its version row commit together, so a version is recorded only
            // if its statements took effect.
            if (!Exec(m.statements, error) || note.Step() != SQLITE_DONE ||
                !Exec("COMMIT", error)) {
                // Exec writes its own message; a failed Step does not, and its text must be
                // fetched before ROLLBACK replaces it.
                if (error->empty()) *error = sqlite3_errmsg(db_);
                Exec("ROLLBACK", nullptr);
                return false;
            }
        }
        return true;
    }

    bool HasRecording(const std::string& hash) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Statement s(db_, "SELECT 1 FROM runs WHERE hash = ?1");
        s.Bind(1, hash);
        return s.Step() == SQLITE_ROW;
    }

    AddOutcome AddRun(const std::string& hash, const std::string& game, const std::string& build,
                      const std::string& recording, const std::string& proof,
                      const std::vector<ProvenRound>& rounds, Run* added,
                      std::string* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!Exec("BEGIN IMMEDIATE", error)) return AddOutcome::Failed;
        const AddOutcome outcome =
            Insert(hash, game, build, recording, proof, rounds, added, error);
        // A duplicate also has to roll back, or the open transaction would make the next BEGIN
        // fail.
        if (outcome != AddOutcome::Added) {
            Exec("ROLLBACK", nullptr);
            return outcome;
        }
        if (!Exec("COMMIT", error)) {
            Exec("ROLLBACK", nullptr);
            return AddOutcome::Failed;
        }
        // Places wait until every round is stored, because rounds of one run can rank ahead of
        // each other.
        for (Entry& e : added->entries) e.place = Place(e);
        return AddOutcome::Added;
    }

    bool Board(int64_t offset, int64_t limit, std::vector<Entry>* entries, int64_t* total,
               std::string* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Statement count(db_, "SELECT COUNT(*) FROM entries");
        if (count.Step() != SQLITE_ROW) {
            *error = sqlite3_errmsg(db_);
            return false;
        }
        *total = count.Int(0);
        Statement s(db_, (std::string(kBoardRows) +
                          " ORDER BY e.kills DESC, e.points DESC, e.id LIMIT ?1 OFFSET ?2")
                             .c_str());
        s.Bind(1, limit);
        s.Bind(2, offset);
        // Rows arrive in rank order, so places simply count on from the offset: with offset 50 the
        // first row is place 51.
        int64_t place = offset;
        while (s.Step() == SQLITE_ROW) {
            Entry e = Read(s);
            e.place = ++place;
            entries->push_back(e);
        }
        return true;
    }

    bool FindRun(int64_t id, Run* run) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Statement r(db_, "SELECT id, hash, build, submitted_at FROM runs WHERE id = ?1");
        r.Bind(1, id);
        if (r.Step() != SQLITE_ROW) return false;
        run->id = r.Int(0);
        run->hash = r.Text(1);
        run->build = r.Text(2);
        run->date = r.Text(3);
        Statement s(db_,
                    (std::string(kBoardRows) + " WHERE e.run_id = ?1 ORDER BY e.round").c_str());
        s.Bind(1, id);
        while (s.Step() == SQLITE_ROW) run->entries.push_back(Read(s));
        // These entries come in round order, not rank order, so each place needs its own query.
        for (Entry& e : run->entries) e.place = Place(e);
        return true;
    }

    bool FindRecording(int64_t id, std::string* recording) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Statement s(db_, "SELECT recording FROM runs WHERE id = ?1");
        s.Bind(1, id);
        if (s.Step() != SQLITE_ROW) return false;
        *recording = s.Text(0);
        return true;
    }

private:
    // Runs every statement in sql. A null error discards the message, which lets a ROLLBACK keep
    // the earlier one.
    bool Exec(const char* sql, std::string* error) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        if (error) *error = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return false;
    }

    // Leaves place unset; the callers fill it in.
    static Entry Read(Statement& s) {
        Entry e;
        e.id = s.Int(0);
        e.run = s.Int(1);
        e.name = s.Text(2);
        e.kills = static_cast<int32_t>(s.Int(3));
        e.points = static_cast<int32_t>(s.Int(4));
        e.build = s.Text(5);
        e.date = s.Text(6);
        e.hash = s.Text(7);
        return e;
    }

    int64_t Place(const Entry& e) {
        Statement s(db_, kPlace);
        s.Bind(1, e.kills);
        s.Bind(2, e.points);
        s.Bind(3, e.id);
        // Real places start at 1, so 0 marks a failed query.
        return s.Step() == SQLITE_ROW ? s.Int(0) : 0;
    }

    AddOutcome Insert(const std::string& hash, const std::string& game, const std::string& build,
                      const std::string& recording, const std::string& proof,
                      const std::vector<ProvenRound>& rounds, Run* added, std::string* error) {
        Statement run(db_,
                      "INSERT INTO runs (hash, game, build, submitted_at, recording, proof)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        // Taken once, so the stored row and the returned run and entries carry the same date.
        const std::string date = UtcNow();
        run.Bind(1, hash);
        run.Bind(2, game);
        run.Bind(3, build);
        run.Bind(4, date);
        run.BindBlob(5, recording);
        run.Bind(6, proof);
        const int step = run.Step();
        // Extended result codes are not turned on, so any kind of constraint failure arrives as
        // this one code.
        if (step == SQLITE_CONSTRAINT) return AddOutcome::Duplicate;
        if (step != SQLITE_DONE) {
            *error = sqlite3_errmsg(db_);
            return AddOutcome::Failed;
        }
        // Must be read before the entries go in, as each of those inserts changes the last row id.
        added->id = sqlite3_last_insert_rowid(db_);
        added->hash = hash;
        added->build = build;
        added->date = date;
        int index = 0;
        for (const ProvenRound& r : rounds) {
            Statement entry(db_,
                            "INSERT INTO entries (run_id, round, name, kills, points)"
                            " VALUES (?1, ?2, ?3, ?4, ?5)");
            entry.Bind(1, added->id);
            entry.Bind(2, index++);
            entry.Bind(3, r.name);
            entry.Bind(4, r.kills);
            entry.Bind(5, r.points);
            if (entry.Step() != SQLITE_DONE) {
                *error = sqlite3_errmsg(db_);
                // The run row and earlier entries are already inserted here; AddRun's rollback
                // removes them.
                return AddOutcome::Failed;
            }
            Entry e;
            e.id = sqlite3_last_insert_rowid(db_);
            e.run = added->id;
            e.name = r.name;
            e.kills = r.kills;
            e.points = r.points;
            e.build = build;
            e.date = date;
            e.hash = hash;
            added->entries.push_back(e);
        }
        return AddOutcome::Added;
    }

    sqlite3* db_;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& file, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = "cannot open " + file + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still hand back a connection that needs closing; closing null does
        // nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 5000 ms for another connection's lock before giving up as busy.
    sqlite3_busy_timeout(db, 5000);
    // Durable commits: an accepted run survives a kill or a power cut.
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON";
    char* message = nullptr;
    // The synchronous and foreign_keys settings belong to the connection, not the file, so they
    // are set at each open.
    if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        *error = std::string("cannot set up ") + file + ": " + (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the connection and closes it in its destructor.
    return std::make_unique<SqliteStore>(db);
}

}  // namespace board
