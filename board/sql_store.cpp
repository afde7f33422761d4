// The board's store over either database: every statement, the reading of
// rows into the board's records, and the rules (one transaction per run, a
// taken hash is a duplicate, places counted on the whole board) live here
// once. A connection answers one request at a time.

#include <mutex>
#include <utility>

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
    "INSERT INTO entries (run_id, round, name, kills, points)"
    " VALUES ($1, $2, $3, $4, $5) RETURNING id";

// Hidden runs' entries are not on the board.
#define ZORVA_SHOWN(run) " NOT EXISTS (SELECT 1 FROM hidden_runs h WHERE h.run_id = " run ")"
constexpr const char* kCountEntries =
    "SELECT COUNT(*) FROM entries e WHERE" ZORVA_SHOWN("e.run_id");
// Every entry query reads these columns, in this order (ReadEntry).
#define ZORVA_ENTRY_COLUMNS                                                             \
    "SELECT e.id, e.run_id, e.name, e.kills, e.points, r.build, r.submitted_at, r.hash" \
    " FROM entries e JOIN runs r ON r.id = e.run_id"
constexpr const char* kBoardOrder = ZORVA_ENTRY_COLUMNS " WHERE" ZORVA_SHOWN(
    "e.run_id") " ORDER BY e.kills DESC, e.points DESC, e.id LIMIT $1 OFFSET $2";
constexpr const char* kEntriesOfRun = ZORVA_ENTRY_COLUMNS " WHERE e.run_id = $1 ORDER BY e.round";
#undef ZORVA_ENTRY_COLUMNS
// An entry's place: one more than the shown entries ranked above it (more
// kills, then more points, then entered earlier).
constexpr const char* kPlaceOf =
    "SELECT COUNT(*) + 1 FROM entries e WHERE (e.kills > $1 OR (e.kills = $1 AND e.points > $2)"
    " OR (e.kills = $1 AND e.points = $2 AND e.id < $3)) AND" ZORVA_SHOWN("e.run_id");

constexpr const char* kRunById = "SELECT id, hash, build, submitted_at FROM runs WHERE id = $1";
constexpr const char* kHiddenOfRun = "SELECT reason, hidden_at FROM hidden_runs WHERE run_id = $1";
constexpr const char* kRecordingOfRun =
    "SELECT r.recording FROM runs r WHERE r.id = $1 AND" ZORVA_SHOWN("r.id");
#undef ZORVA_SHOWN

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
    return e;
}

class SqlStore : public Store {
public:
    SqlStore(std::unique_ptr<SqlConnection> connection, const Migration* migrations,
             size_t migrationCount)
        : db_(CountingErrors(std::move(connection))),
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

    bool HasRecording(const std::string& hash) override {
        std::lock_guard<std::mutex> lock(mutex_);
        bool stored = false;
        return GivesRow(kRecordingStored, {SqlValue::Text(hash)}, &stored, nullptr) && stored;
    }

    AddOutcome AddRun(const std::string& hash, const std::string& game, const std::string& build,
                      const std::string& recording, const std::string& proof,
                      const std::vector<ProvenRound>& rounds, StoredRun* added,
                      std::string* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!db_->BeginWriting(error)) return AddOutcome::Failed;
        const AddOutcome outcome =
            InsertRun(hash, game, build, recording, proof, rounds, added, error);
        if (outcome != AddOutcome::Added) {
            db_->Exec("ROLLBACK", nullptr);
            return outcome;
        }
        if (!db_->Exec("COMMIT", error)) {
            db_->Exec("ROLLBACK", nullptr);
            return AddOutcome::Failed;
        }
        for (Entry& e : added->entries) e.place = PlaceOf(e);
        return AddOutcome::Added;
    }

    bool ReadBoard(int64_t offset, int64_t limit, std::vector<Entry>* entries, int64_t* total,
                   std::string* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (NumberOf(kCountEntries, {}, total, error) != SqlOutcome::Done) return false;
        int64_t place = offset;
        return db_->Query(kBoardOrder, {SqlValue::Number(limit), SqlValue::Number(offset)}, error,
                          [&](const SqlRow& row) {
                              Entry e = ReadEntry(row);
                              e.place = ++place;
                              entries->push_back(e);
                          }) == SqlOutcome::Done;
    }

    bool FindRun(int64_t id, StoredRun* run) override {
        std::lock_guard<std::mutex> lock(mutex_);
        bool found = false;
        db_->Query(kRunById, {SqlValue::Number(id)}, nullptr, [&](const SqlRow& row) {
            run->id = row.Number(0);
            run->hash = row.Text(1);
            run->build = row.Text(2);
            run->date = row.Text(3);
            found = true;
        });
        if (!found) return false;
        db_->Query(kHiddenOfRun, {SqlValue::Number(id)}, nullptr, [&](const SqlRow& row) {
            run->hidden = true;
            run->hiddenReason = row.Text(0);
            run->hiddenAt = row.Text(1);
        });
        // A run is shown even when its entries cannot be read just now.
        db_->Query(kEntriesOfRun, {SqlValue::Number(id)}, nullptr,
                   [&](const SqlRow& row) { run->entries.push_back(ReadEntry(row)); });
        if (!run->hidden)
            for (Entry& e : run->entries) e.place = PlaceOf(e);
        return true;
    }

    bool FindRecording(int64_t id, std::string* recording) override {
        std::lock_guard<std::mutex> lock(mutex_);
        bool found = false;
        db_->Query(kRecordingOfRun, {SqlValue::Number(id)}, nullptr,
                   [&](const SqlRow& row) { found = row.Bytes(0, recording); });
        return found;
    }

    bool Healthy(std::string* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        bool answered = false;
        if (!GivesRow(kHealthy, {}, &answered, error)) return false;
        if (!answered && error) *error = "the database gave no row";
        return answered;
    }

    ModerationOutcome Hide(int64_t id, const std::string& reason, const std::string& moderator,
                           std::string* error) override {
        return Moderate(id, "hide", reason, moderator, error);
    }

    ModerationOutcome Unhide(int64_t id, const std::string& reason, const std::string& moderator,
                             std::string* error) override {
        return Moderate(id, "unhide", reason, moderator, error);
    }

private:
    // Hides or shows the run and notes it in the log, in one transaction.
    ModerationOutcome Moderate(int64_t id, const std::string& action, const std::string& reason,
                               const std::string& moderator, std::string* error) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!db_->BeginWriting(error)) return ModerationOutcome::Failed;
        const ModerationOutcome outcome = ChangeHidden(id, action, reason, moderator, error);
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
    ModerationOutcome ChangeHidden(int64_t id, const std::string& action, const std::string& reason,
                                   const std::string& moderator, std::string* error) {
        bool exists = false;
        if (!GivesRow(kRunExists, {SqlValue::Number(id)}, &exists, error))
            return ModerationOutcome::Failed;
        if (!exists) return ModerationOutcome::NoSuchRun;
        const std::string now = UtcNow();
        if (action == "hide") {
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
            if (!GivesRow(kShowRun, {SqlValue::Number(id)}, &shown, error))
                return ModerationOutcome::Failed;
            if (!shown) return ModerationOutcome::Unchanged;
        }
        if (db_->Query(kNoteModeration,
                       {SqlValue::Number(id), SqlValue::Text(action), SqlValue::Text(reason),
                        SqlValue::Text(moderator), SqlValue::Text(now)},
                       error, nullptr) != SqlOutcome::Done)
            return ModerationOutcome::Failed;
        return ModerationOutcome::Done;
    }

    // Whether the statement gives a row; false when it fails.
    bool GivesRow(const char* sql, std::initializer_list<SqlValue> values, bool* any,
                  std::string* error) {
        *any = false;
        return db_->Query(sql, values, error, [&](const SqlRow&) { *any = true; }) ==
               SqlOutcome::Done;
    }

    // The one number a statement gives (a count, an id it inserted). Done
    // only when it gave one.
    SqlOutcome NumberOf(const char* sql, std::initializer_list<SqlValue> values, int64_t* number,
                        std::string* error) {
        bool given = false;
        const SqlOutcome outcome = db_->Query(sql, values, error, [&](const SqlRow& row) {
            *number = row.Number(0);
            given = true;
        });
        if (outcome != SqlOutcome::Done || given) return outcome;
        if (error) *error = "the database gave no number where one was due";
        return SqlOutcome::Failed;
    }

    // One version in its own transaction, unless it was applied before.
    // The check is inside the transaction, so that of two processes
    // starting at once only one applies it.
    bool Apply(const Migration& m, std::string* error) {
        if (!db_->BeginWriting(error)) return false;
        bool applied = false;
        bool ok = GivesRow(kMigrationApplied, {SqlValue::Number(m.version)}, &applied, error);
        if (ok && !applied)
            ok = db_->Exec(m.statements, error) &&
                 db_->Query(kNoteMigration, {SqlValue::Number(m.version)}, error, nullptr) ==
                     SqlOutcome::Done;
        ok = ok && db_->Exec("COMMIT", error);
        if (!ok) db_->Exec("ROLLBACK", nullptr);
        return ok;
    }

    // 0 when the place cannot be counted just now.
    int64_t PlaceOf(const Entry& e) {
        int64_t place = 0;
        if (NumberOf(
                kPlaceOf,
                {SqlValue::Number(e.kills), SqlValue::Number(e.points), SqlValue::Number(e.id)},
                &place, nullptr) != SqlOutcome::Done)
            return 0;
        return place;
    }

    // Inside AddRun's transaction.
    AddOutcome InsertRun(const std::string& hash, const std::string& game, const std::string& build,
                         const std::string& recording, const std::string& proof,
                         const std::vector<ProvenRound>& rounds, StoredRun* added,
                         std::string* error) {
        const std::string date = UtcNow();
        switch (NumberOf(kInsertRun,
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
            if (NumberOf(
                    kInsertEntry,
                    {SqlValue::Number(added->id), SqlValue::Number(round++), SqlValue::Text(r.name),
                     SqlValue::Number(r.kills), SqlValue::Number(r.points)},
                    &e.id, error) != SqlOutcome::Done)
                return AddOutcome::Failed;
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

    std::unique_ptr<SqlConnection> db_;
    const Migration* migrations_;
    size_t migrationCount_;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Store> OpenSqlStore(std::unique_ptr<SqlConnection> connection,
                                    const Migration* migrations, size_t migrationCount) {
    return std::make_unique<SqlStore>(std::move(connection), migrations, migrationCount);
}

}  // namespace board
