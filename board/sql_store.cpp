// The board's store over either database: every statement, the reading of
// rows into the board's records, and the rules (one transaction per run, a
// taken hash is a duplicate, each name listed once at its best round,
// places from the score counts) live here once.
// One connection writes, behind a lock of its own; reads take one of a few
// reading connections and never wait for a writer. A connection that lost
// its server is asked once more, after it has tried to connect again.

#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "board/sql.h"

namespace board {
namespace {

constexpr const char* kCreateSchemaMigrations =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)";
constexpr const char* kMigrationApplied = "SELECT 1 FROM schema_migrations WHERE version = $1";
constexpr const char* kNoteMigration = "INSERT INTO schema_migrations (version) VALUES ($1)";

constexpr const char* kRecordingStored = "SELECT 1 FROM runs WHERE hash = $1";
constexpr const char* kInsertRun =
    "INSERT INTO runs (hash, game, build, submitted_at, recording, proof)"
    " VALUES ($1, $2, $3, $4, $5, $6) RETURNING id";
constexpr const char* kInsertEntry =
    "INSERT INTO entries (run_id, round, name, kills, points, game, entered)"
    " VALUES ($1, $2, $3, $4, $5, NULLIF($6, ''), $7) RETURNING id";
// One more round of this score stored; the count ranks it among them.
constexpr const char* kCountStored =
    "INSERT INTO score_counts (kills, points, n, stored) VALUES ($1, $2, 0, 1)"
    " ON CONFLICT (kills, points) DO UPDATE SET stored = score_counts.stored + 1"
    " RETURNING stored";
// A listed round more ($3 = 1) or less ($3 = -1) with this score.
constexpr const char* kCountListed =
    "UPDATE score_counts SET n = n + $3 WHERE kills = $1 AND points = $2";
constexpr const char* kCountKills =
    "INSERT INTO kill_counts (kills, n) VALUES ($1, $2)"
    " ON CONFLICT (kills) DO UPDATE SET n = kill_counts.n + $2";
constexpr const char* kBestOf = "SELECT entry, kills, points, entered FROM best WHERE name = $1";
constexpr const char* kListFirst =
    "INSERT INTO best (name, entry, kills, points, entered) VALUES ($1, $2, $3, $4, $5)";
constexpr const char* kListBetter =
    "UPDATE best SET entry = $2, kills = $3, points = $4, entered = $5 WHERE name = $1";

// The board: each name's best round (best), in order.
constexpr const char* kCountEntries = "SELECT COALESCE(SUM(n), 0) FROM kill_counts";
// Every entry query reads these columns, in this order (ReadEntry).
#define ZORVA_ENTRY_COLUMNS                                                              \
    "SELECT e.id, e.run_id, e.name, e.kills, e.points, r.build, r.submitted_at, r.hash," \
    " e.entered"
#define ZORVA_LISTED    \
    ZORVA_ENTRY_COLUMNS \
    " FROM best b JOIN entries e ON e.id = b.entry JOIN runs r ON r.id = e.run_id"
#define ZORVA_BOARD_ORDER " ORDER BY b.kills DESC, b.points DESC, b.entered DESC"
// The offset is walked on best_order alone; only the page's own rows are
// joined with their entries and runs.
constexpr const char* kBoardFrom = ZORVA_LISTED
    " WHERE b.entry IN (SELECT entry FROM best ORDER BY kills DESC, points DESC, entered DESC"
    " LIMIT $1 OFFSET $2)" ZORVA_BOARD_ORDER;
// The rounds after one, by key on best_order: as fast deep in the board as
// at its top.
constexpr const char* kBoardAfter = ZORVA_LISTED
    " WHERE (b.kills, b.points, b.entered) < ($2, $3, $4)" ZORVA_BOARD_ORDER " LIMIT $1";
constexpr const char* kEntriesOfRun = ZORVA_ENTRY_COLUMNS
    " FROM entries e JOIN runs r ON r.id = e.run_id WHERE e.run_id = $1 ORDER BY e.round";
#undef ZORVA_BOARD_ORDER
#undef ZORVA_LISTED
#undef ZORVA_ENTRY_COLUMNS
constexpr const char* kEntryKey = "SELECT kills, points, entered FROM best WHERE entry = $1";
// A round's place: 0 when it is not its name's best (not listed), else
// one more than the listed rounds above it: more kills, or as many and
// more points (from the counts), or the same score stored before it.
constexpr const char* kPlaceOf =
    "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM best WHERE entry = $3) THEN 0 ELSE"
    " COALESCE((SELECT SUM(n) FROM kill_counts WHERE kills > $1), 0)"
    " + COALESCE((SELECT SUM(n) FROM score_counts WHERE kills = $1 AND points > $2), 0)"
    " + (SELECT COUNT(*) FROM best WHERE kills = $1 AND points = $2 AND entered > $4) + 1 END";

constexpr const char* kRunById = "SELECT id, hash, build, submitted_at FROM runs WHERE id = $1";
constexpr const char* kHiddenOfRun = "SELECT reason, hidden_at FROM hidden_runs WHERE run_id = $1";
// A hidden run's recording is not served.
constexpr const char* kRecordingOfRun =
    "SELECT r.recording FROM runs r WHERE r.id = $1"
    " AND NOT EXISTS (SELECT 1 FROM hidden_runs h WHERE h.run_id = r.id)";

// A read of the database itself, not only of the connection: SELECT 1
// would answer for an SQLite file that can no longer be read.
constexpr const char* kHealthy = "SELECT version FROM schema_migrations LIMIT 1";
constexpr const char* kRunExists = "SELECT 1 FROM runs WHERE id = $1";
constexpr const char* kHideRun =
    "INSERT INTO hidden_runs (run_id, reason, moderator, hidden_at) VALUES ($1, $2, $3, $4)";
constexpr const char* kShowRun = "DELETE FROM hidden_runs WHERE run_id = $1 RETURNING run_id";
constexpr const char* kNoteModeration =
    "INSERT INTO moderation_log (run_id, action, reason, moderator, at)"
    " VALUES ($1, $2, $3, $4, $5)";
// The rounds of a run, and whether each is its name's listed round.
constexpr const char* kRoundsOfRun =
    "SELECT e.id, e.name, e.kills, e.points, e.entered,"
    " CASE WHEN EXISTS (SELECT 1 FROM best b WHERE b.entry = e.id) THEN 1 ELSE 0 END"
    " FROM entries e WHERE e.run_id = $1 ORDER BY e.round";
constexpr const char* kUnlist = "DELETE FROM best WHERE name = $1";
// A name's best round of the runs not hidden: the first in the name's
// order (more kills, more points, stored first).
constexpr const char* kBestShownOf =
    "SELECT e.id, e.kills, e.points, e.entered FROM entries e WHERE e.name = $1"
    " AND NOT EXISTS (SELECT 1 FROM hidden_runs h WHERE h.run_id = e.run_id)"
    " ORDER BY e.kills DESC, e.points DESC, e.id LIMIT 1";

// How long a read waits for one of the reading connections.
constexpr auto kReaderWait = std::chrono::seconds(2);

Entry ReadEntry(const SqlRow& row) {
    Entry e;
    e.id = row.Number(0);
    e.run = row.Number(1);
    e.name = row.Text(2);
    e.kills = static_cast<int32_t>(row.Number(3));
    e.points = static_cast<int32_t>(row.Number(4));
    e.build = row.Text(5);
    e.date = row.Text(6);
    e.hash = row.Text(7);
    e.entered = row.Number(8);
    return e;
}

// Whether the statement gives a row; false when it fails.
bool GivesRow(SqlConnection& db, const char* sql, std::initializer_list<SqlValue> values, bool* any,
              std::string* error) {
    *any = false;
    return db.Query(sql, values, error, [&](const SqlRow&) { *any = true; }) == SqlOutcome::Done;
}

// The one number a statement gives (a count, an id it inserted). Done only
// when it gave one.
SqlOutcome NumberOf(SqlConnection& db, const char* sql, std::initializer_list<SqlValue> values,
                    int64_t* number, std::string* error) {
    bool given = false;
    const SqlOutcome outcome = db.Query(sql, values, error, [&](const SqlRow& row) {
        *number = row.Number(0);
        given = true;
    });
    if (outcome != SqlOutcome::Done || given) return outcome;
    if (error) *error = "the database gave no number where one was due";
    return SqlOutcome::Failed;
}

// Fills in the entry's place (0 when its name has a better round); false
// when it cannot be counted just now.
bool Place(SqlConnection& db, Entry* e, std::string* error) {
    return NumberOf(db, kPlaceOf,
                    {SqlValue::Number(e->kills), SqlValue::Number(e->points),
                     SqlValue::Number(e->id), SqlValue::Number(e->entered)},
                    &e->place, error) == SqlOutcome::Done;
}

// The reading connections: at most `size`, opened when first needed, each
// lent to one read at a time.
class ReaderPool {
public:
    ReaderPool(OpenReader open, size_t size) : open_(std::move(open)), size_(size) {}

    // A connection, or null (with the reason) when none is free in time or
    // none can be opened.
    std::unique_ptr<SqlConnection> Take(std::string* error) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!freed_.wait_for(lock, kReaderWait,
                             [&] { return !idle_.empty() || open_count_ < size_; })) {
            if (error) *error = "every reading connection is busy";
            return nullptr;
        }
        if (!idle_.empty()) {
            std::unique_ptr<SqlConnection> c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
        ++open_count_;
        lock.unlock();
        std::unique_ptr<SqlConnection> c = open_(error);
        if (!c) {
            lock.lock();
            --open_count_;
            freed_.notify_one();
        }
        return c;
    }

    void Give(std::unique_ptr<SqlConnection> c) {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(std::move(c));
        freed_.notify_one();
    }

private:
    OpenReader open_;
    size_t size_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    size_t open_count_ = 0;
};

class SqlStore : public Store {
public:
    SqlStore(std::unique_ptr<SqlConnection> writer, OpenReader openReader, size_t readers,
             const Migration* migrations, size_t migrationCount)
        : db_(CountingErrors(std::move(writer))),
          readers_(
              [open = std::move(openReader)](std::string* error) {
                  std::unique_ptr<SqlConnection> c = open(error);
                  return c ? CountingErrors(std::move(c)) : nullptr;
              },
              readers),
          migrations_(migrations),
          migrationCount_(migrationCount) {}

    bool Migrate(std::string* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!db_->LockSchema(error)) return false;
        bool ok = db_->Exec(kCreateSchemaMigrations, error);
        for (size_t i = 0; ok && i < migrationCount_; ++i) ok = Apply(migrations_[i], error);
        db_->UnlockSchema();
        return ok;
    }

    Lookup HasRecording(const std::string& hash) override {
        bool stored = false;
        const Lookup outcome = Read(nullptr, [&](SqlConnection& db, std::string* error) {
            return GivesRow(db, kRecordingStored, {SqlValue::Text(hash)}, &stored, error)
                       ? Lookup::Found
                       : Lookup::Unavailable;
        });
        if (outcome != Lookup::Found) return outcome;
        return stored ? Lookup::Found : Lookup::Missing;
    }

    AddOutcome AddRun(const std::string& hash, const std::string& game, const std::string& build,
                      const std::string& recording, const std::string& proof,
                      const std::vector<ProvenRound>& rounds, StoredRun* added,
                      std::string* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // A connection found lost at the start is connected again and the
        // transaction begun once more: nothing of it was sent yet.
        if (!db_->BeginWriting(error) && !(db_->Lost() && db_->BeginWriting(error)))
            return AddOutcome::Failed;
        *added = StoredRun();
        AddOutcome outcome = InsertRun(hash, game, build, recording, proof, rounds, added, error);
        if (outcome == AddOutcome::Added && !db_->Exec("COMMIT", error))
            outcome = AddOutcome::Failed;
        if (outcome != AddOutcome::Added) {
            db_->Exec("ROLLBACK", nullptr);
            return outcome;
        }
        // Stored: a place that cannot be counted just now is given as 0.
        for (Entry& e : added->entries)
            if (!Place(*db_, &e, nullptr)) e.place = 0;
        return AddOutcome::Added;
    }

    Lookup ReadBoard(const PageStart& start, int64_t limit, BoardSlice* slice,
                     std::string* error) override {
        return Read(error, [&](SqlConnection& db, std::string* problem) {
            *slice = BoardSlice();
            if (NumberOf(db, kCountEntries, {}, &slice->total, problem) != SqlOutcome::Done)
                return Lookup::Unavailable;
            // One more than asked says whether more follow.
            const int64_t rows = limit + 1;
            auto take = [&](const SqlRow& row) { slice->entries.push_back(ReadEntry(row)); };
            int64_t place = start.offset;
            SqlOutcome outcome;
            if (start.after > 0) {
                Entry key;
                bool found = false;
                key.id = start.after;
                if (db.Query(kEntryKey, {SqlValue::Number(start.after)}, problem,
                             [&](const SqlRow& row) {
                                 key.kills = static_cast<int32_t>(row.Number(0));
                                 key.points = static_cast<int32_t>(row.Number(1));
                                 key.entered = row.Number(2);
                                 found = true;
                             }) != SqlOutcome::Done)
                    return Lookup::Unavailable;
                if (!found) return Lookup::Missing;
                if (!Place(db, &key, problem)) return Lookup::Unavailable;
                place = key.place;
                outcome = db.Query(kBoardAfter,
                                   {SqlValue::Number(rows), SqlValue::Number(key.kills),
                                    SqlValue::Number(key.points), SqlValue::Number(key.entered)},
                                   problem, take);
            } else {
                outcome =
                    db.Query(kBoardFrom, {SqlValue::Number(rows), SqlValue::Number(start.offset)},
                             problem, take);
            }
            if (outcome != SqlOutcome::Done) return Lookup::Unavailable;
            if (static_cast<int64_t>(slice->entries.size()) > limit) {
                slice->entries.resize(static_cast<size_t>(limit));
                slice->next = slice->entries.back().id;
            }
            for (Entry& e : slice->entries) e.place = ++place;
            return Lookup::Found;
        });
    }

    Lookup FindRun(int64_t id, StoredRun* run) override {
        return Read(nullptr, [&](SqlConnection& db, std::string* error) {
            *run = StoredRun();
            bool found = false;
            if (db.Query(kRunById, {SqlValue::Number(id)}, error, [&](const SqlRow& row) {
                    run->id = row.Number(0);
                    run->hash = row.Text(1);
                    run->build = row.Text(2);
                    run->date = row.Text(3);
                    found = true;
                }) != SqlOutcome::Done)
                return Lookup::Unavailable;
            if (!found) return Lookup::Missing;
            if (db.Query(kHiddenOfRun, {SqlValue::Number(id)}, error, [&](const SqlRow& row) {
                    run->hidden = true;
                    run->hiddenReason = row.Text(0);
                    run->hiddenAt = row.Text(1);
                }) != SqlOutcome::Done)
                return Lookup::Unavailable;
            if (db.Query(kEntriesOfRun, {SqlValue::Number(id)}, error, [&](const SqlRow& row) {
                    run->entries.push_back(ReadEntry(row));
                }) != SqlOutcome::Done)
                return Lookup::Unavailable;
            for (Entry& e : run->entries)
                if (!Place(db, &e, error)) return Lookup::Unavailable;
            return Lookup::Found;
        });
    }

    Lookup FindRecording(int64_t id, std::string* recording) override {
        return Read(nullptr, [&](SqlConnection& db, std::string* error) {
            bool found = false;
            bool read = true;
            if (db.Query(kRecordingOfRun, {SqlValue::Number(id)}, error,
                         [&](const SqlRow& row) {
                             found = true;
                             read = row.Bytes(0, recording);
                         }) != SqlOutcome::Done ||
                !read)
                return Lookup::Unavailable;
            return found ? Lookup::Found : Lookup::Missing;
        });
    }

    // Not under the writer's lock: the connection answers from any thread.
    int RetryAfterSeconds() override { return db_->RetryAfterSeconds(); }

    // On a reading connection: a board whose writer is busy is healthy.
    bool Healthy(std::string* error) override {
        bool answered = false;
        const Lookup outcome = Read(error, [&](SqlConnection& db, std::string* problem) {
            return GivesRow(db, kHealthy, {}, &answered, problem) ? Lookup::Found
                                                                  : Lookup::Unavailable;
        });
        if (outcome != Lookup::Found) return false;
        if (!answered && error) *error = "the database gave no row";
        return answered;
    }

    ModerationOutcome Hide(int64_t id, const std::string& reason, const std::string& moderator,
                           std::string* error) override {
        return Moderate(id, true, reason, moderator, error);
    }

    ModerationOutcome Unhide(int64_t id, const std::string& reason, const std::string& moderator,
                             std::string* error) override {
        return Moderate(id, false, reason, moderator, error);
    }

private:
    // Hides or shows the run and notes it in the log, in one transaction.
    ModerationOutcome Moderate(int64_t id, bool hide, const std::string& reason,
                               const std::string& moderator, std::string* error) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!db_->BeginWriting(error) && !(db_->Lost() && db_->BeginWriting(error)))
            return ModerationOutcome::Failed;
        const ModerationOutcome outcome = ChangeHidden(id, hide, reason, moderator, error);
        if (outcome != ModerationOutcome::Done) {
            db_->Exec("ROLLBACK", nullptr);
            return outcome;
        }
        if (!db_->Exec("COMMIT", error)) {
            db_->Exec("ROLLBACK", nullptr);
            return ModerationOutcome::Failed;
        }
        return ModerationOutcome::Done;
    }

    // Inside Moderate's transaction.
    ModerationOutcome ChangeHidden(int64_t id, bool hide, const std::string& reason,
                                   const std::string& moderator, std::string* error) {
        bool exists = false;
        if (!GivesRow(*db_, kRunExists, {SqlValue::Number(id)}, &exists, error))
            return ModerationOutcome::Failed;
        if (!exists) return ModerationOutcome::NoSuchRun;
        const std::string now = UtcNow();
        if (hide) {
            switch (db_->Query(kHideRun,
                               {SqlValue::Number(id), SqlValue::Text(reason),
                                SqlValue::Text(moderator), SqlValue::Text(now)},
                               error, nullptr)) {
                case SqlOutcome::Taken:
                    return ModerationOutcome::Unchanged;
                case SqlOutcome::Failed:
                    return ModerationOutcome::Failed;
                case SqlOutcome::Done:
                    break;
            }
        } else {
            bool shown = false;
            if (!GivesRow(*db_, kShowRun, {SqlValue::Number(id)}, &shown, error))
                return ModerationOutcome::Failed;
            if (!shown) return ModerationOutcome::Unchanged;
        }
        if (!Relist(id, hide, error)) return ModerationOutcome::Failed;
        const std::string action = hide ? "hide" : "unhide";
        if (db_->Query(kNoteModeration,
                       {SqlValue::Number(id), SqlValue::Text(action), SqlValue::Text(reason),
                        SqlValue::Text(moderator), SqlValue::Text(now)},
                       error, nullptr) != SqlOutcome::Done)
            return ModerationOutcome::Failed;
        return ModerationOutcome::Done;
    }

    // A round as the board ranks it.
    struct Ranked {
        int64_t entry = 0;
        int64_t kills = 0;
        int64_t points = 0;
        int64_t entered = 0;

        // More kills, then more points, then stored earlier.
        bool Above(const Ranked& o) const {
            if (kills != o.kills) return kills > o.kills;
            if (points != o.points) return points > o.points;
            return entered > o.entered;
        }
    };

    // After the run was hidden or shown again: each of its names is listed
    // at its best round of the runs still shown, and the counts follow.
    bool Relist(int64_t run, bool hidden, std::string* error) {
        struct Round {
            std::string name;
            Ranked round;
            bool listed;
        };
        std::vector<Round> rounds;
        if (db_->Query(kRoundsOfRun, {SqlValue::Number(run)}, error, [&](const SqlRow& row) {
                rounds.push_back({row.Text(1),
                                  {row.Number(0), row.Number(2), row.Number(3), row.Number(4)},
                                  row.Number(5) != 0});
            }) != SqlOutcome::Done)
            return false;
        for (const Round& r : rounds) {
            // Shown again: each round takes its name's place when it ranks
            // above the one listed (rounds of one run in order).
            if (!hidden) {
                if (!ListIfAbove(r.name, r.round, error)) return false;
                continue;
            }
            // Hidden: only a listed round leaves a place; the name's best
            // round still shown, if any, takes it.
            if (!r.listed) continue;
            if (db_->Query(kUnlist, {SqlValue::Text(r.name)}, error, nullptr) != SqlOutcome::Done ||
                !Count(r.round.kills, r.round.points, -1, error))
                return false;
            Ranked next;
            if (db_->Query(kBestShownOf, {SqlValue::Text(r.name)}, error, [&](const SqlRow& row) {
                    next = {row.Number(0), row.Number(1), row.Number(2), row.Number(3)};
                }) != SqlOutcome::Done)
                return false;
            if (next.entry != 0 && !ListIfAbove(r.name, next, error)) return false;
        }
        return true;
    }

    // The round becomes its name's listed round when the name has none or
    // it ranks above the one listed (an equal round stored later does not
    // take the place of the first); the counts follow.
    bool ListIfAbove(const std::string& name, const Ranked& round, std::string* error) {
        Ranked listed;
        if (db_->Query(kBestOf, {SqlValue::Text(name)}, error, [&](const SqlRow& row) {
                listed = {row.Number(0), row.Number(1), row.Number(2), row.Number(3)};
            }) != SqlOutcome::Done)
            return false;
        if (listed.entry != 0 && !round.Above(listed)) return true;
        if (listed.entry != 0 && !Count(listed.kills, listed.points, -1, error)) return false;
        return db_->Query(listed.entry != 0 ? kListBetter : kListFirst,
                          {SqlValue::Text(name), SqlValue::Number(round.entry),
                           SqlValue::Number(round.kills), SqlValue::Number(round.points),
                           SqlValue::Number(round.entered)},
                          error, nullptr) == SqlOutcome::Done &&
               Count(round.kills, round.points, 1, error);
    }

    // `read` on a reading connection, inside one read-only transaction; once
    // more when the connection had lost its server (it connects again).
    template <typename ReadFn>
    Lookup Read(std::string* error, const ReadFn& read) {
        std::string problem;
        std::unique_ptr<SqlConnection> db = readers_.Take(&problem);
        if (!db) {
            if (error) *error = problem;
            return Lookup::Unavailable;
        }
        Lookup outcome = Lookup::Unavailable;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!db->BeginReading(&problem)) {
                if (db->Lost()) continue;
                break;
            }
            outcome = read(*db, &problem);
            if (outcome != Lookup::Unavailable && db->Exec("COMMIT", &problem)) break;
            outcome = Lookup::Unavailable;
            if (!db->Lost()) {
                db->Exec("ROLLBACK", nullptr);
                break;
            }
        }
        readers_.Give(std::move(db));
        if (outcome == Lookup::Unavailable && error) *error = problem;
        return outcome;
    }

    // One version in its own transaction, unless it was applied before.
    // The check is inside the transaction, so that of two processes
    // starting at once only one applies it.
    bool Apply(const Migration& m, std::string* error) {
        if (!db_->BeginWriting(error)) return false;
        bool applied = false;
        bool ok = GivesRow(*db_, kMigrationApplied, {SqlValue::Number(m.version)}, &applied, error);
        if (ok && !applied)
            ok = db_->Exec(m.statements, error) &&
                 db_->Query(kNoteMigration, {SqlValue::Number(m.version)}, error, nullptr) ==
                     SqlOutcome::Done;
        ok = ok && db_->Exec("COMMIT", error);
        if (!ok) db_->Exec("ROLLBACK", nullptr);
        return ok;
    }

    // Inside AddRun's transaction.
    AddOutcome InsertRun(const std::string& hash, const std::string& game, const std::string& build,
                         const std::string& recording, const std::string& proof,
                         const std::vector<ProvenRound>& rounds, StoredRun* added,
                         std::string* error) {
        const std::string date = UtcNow();
        switch (NumberOf(*db_, kInsertRun,
                         {SqlValue::Text(hash), SqlValue::Text(game), SqlValue::Text(build),
                          SqlValue::Text(date), SqlValue::Bytes(recording), SqlValue::Text(proof)},
                         &added->id, error)) {
            case SqlOutcome::Taken:
                return AddOutcome::Duplicate;
            case SqlOutcome::Failed:
                return AddOutcome::Failed;
            case SqlOutcome::Done:
                break;
        }
        added->hash = hash;
        added->build = build;
        added->date = date;
        int64_t round = 0;
        for (const ProvenRound& r : rounds) {
            Entry e;
            e.run = added->id;
            e.name = r.name;
            e.kills = r.kills;
            e.points = r.points;
            e.build = build;
            e.date = date;
            e.hash = hash;
            const AddOutcome outcome = InsertRound(r, round++, &e, error);
            if (outcome != AddOutcome::Added) return outcome;
            added->entries.push_back(e);
        }
        return AddOutcome::Added;
    }

    // One round of AddRun's run: stored, ranked among its score, and listed
    // when it is its name's best so far (the counts follow).
    AddOutcome InsertRound(const ProvenRound& r, int64_t round, Entry* e, std::string* error) {
        int64_t stored = 0;
        if (NumberOf(*db_, kCountStored, {SqlValue::Number(r.kills), SqlValue::Number(r.points)},
                     &stored, error) != SqlOutcome::Done)
            return AddOutcome::Failed;
        e->entered = 1 - stored;
        switch (NumberOf(*db_, kInsertEntry,
                         {SqlValue::Number(e->run), SqlValue::Number(round), SqlValue::Text(r.name),
                          SqlValue::Number(r.kills), SqlValue::Number(r.points),
                          SqlValue::Text(r.game), SqlValue::Number(e->entered)},
                         &e->id, error)) {
            case SqlOutcome::Taken:  // the round is on the board already
                return AddOutcome::Duplicate;
            case SqlOutcome::Failed:
                return AddOutcome::Failed;
            case SqlOutcome::Done:
                break;
        }
        if (!ListIfAbove(r.name, {e->id, r.kills, r.points, e->entered}, error))
            return AddOutcome::Failed;
        return AddOutcome::Added;
    }

    // One listed round more or less with this score.
    bool Count(int64_t kills, int64_t points, int64_t by, std::string* error) {
        return db_->Query(kCountListed,
                          {SqlValue::Number(kills), SqlValue::Number(points), SqlValue::Number(by)},
                          error, nullptr) == SqlOutcome::Done &&
               db_->Query(kCountKills, {SqlValue::Number(kills), SqlValue::Number(by)}, error,
                          nullptr) == SqlOutcome::Done;
    }

    std::unique_ptr<SqlConnection> db_;  // the writing connection, under mutex_
    ReaderPool readers_;
    const Migration* migrations_;
    size_t migrationCount_;
    std::mutex mutex_;
};

}  // namespace

const ReadStatement kReadStatements[] = {
    {"page after a key", kBoardAfter, 4}, {"page from an offset", kBoardFrom, 2},
    {"entry's key", kEntryKey, 1},        {"place", kPlaceOf, 4},
    {"total", kCountEntries, 0},          {"entries of a run", kEntriesOfRun, 1},
};
const size_t kReadStatementCount = std::size(kReadStatements);

std::unique_ptr<Store> OpenSqlStore(std::unique_ptr<SqlConnection> writer, OpenReader openReader,
                                    size_t readers, const Migration* migrations,
                                    size_t migrationCount) {
    return std::make_unique<SqlStore>(std::move(writer), std::move(openReader), readers, migrations,
                                      migrationCount);
}

}  // namespace board
