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
    "INSERT INTO entries (run_id, round, name, kills, points, game)"
    " VALUES ($1, $2, $3, $4, $5, NULLIF($6, '')) RETURNING id";

// The board lists each name once, at its best round: an entry is listed
// when no entry of its name ranks above it.
#define ZORVA_RANKED_ABOVE \
    "(kills > $1 OR (kills = $1 AND points > $2) OR (kills = $1 AND points = $2 AND id < $3))"
constexpr const char* kCountEntries = "SELECT COUNT(DISTINCT name) FROM entries";
// Every entry query reads these columns, in this order (ReadEntry).
#define ZORVA_ENTRY_COLUMNS                                                             \
    "SELECT e.id, e.run_id, e.name, e.kills, e.points, r.build, r.submitted_at, r.hash" \
    " FROM entries e JOIN runs r ON r.id = e.run_id"
constexpr const char* kBoardOrder = ZORVA_ENTRY_COLUMNS
    " WHERE NOT EXISTS (SELECT 1 FROM entries b WHERE b.name = e.name AND (b.kills > e.kills"
    " OR (b.kills = e.kills AND b.points > e.points)"
    " OR (b.kills = e.kills AND b.points = e.points AND b.id < e.id)))"
    " ORDER BY e.kills DESC, e.points DESC, e.id LIMIT $1 OFFSET $2";
constexpr const char* kEntriesOfRun = ZORVA_ENTRY_COLUMNS " WHERE e.run_id = $1 ORDER BY e.round";
#undef ZORVA_ENTRY_COLUMNS
// An entry's place: none (0) when an entry of its name ranks above it (more
// kills, then more points, then entered earlier), else one more than the
// other names with an entry ranked above it.
constexpr const char* kPlaceOf =
    "SELECT CASE WHEN EXISTS (SELECT 1 FROM entries WHERE name = $4 AND " ZORVA_RANKED_ABOVE
    ") THEN 0 ELSE (SELECT COUNT(DISTINCT name) + 1 FROM entries WHERE name <> $4 "
    "AND " ZORVA_RANKED_ABOVE ") END";
#undef ZORVA_RANKED_ABOVE

constexpr const char* kRunById = "SELECT id, hash, build, submitted_at FROM runs WHERE id = $1";
constexpr const char* kRecordingOfRun = "SELECT recording FROM runs WHERE id = $1";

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
        : db_(std::move(connection)), migrations_(migrations), migrationCount_(migrationCount) {}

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
        // A run is shown even when its entries cannot be read just now.
        db_->Query(kEntriesOfRun, {SqlValue::Number(id)}, nullptr,
                   [&](const SqlRow& row) { run->entries.push_back(ReadEntry(row)); });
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

private:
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
        if (NumberOf(kPlaceOf,
                     {SqlValue::Number(e.kills), SqlValue::Number(e.points), SqlValue::Number(e.id),
                      SqlValue::Text(e.name)},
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
            switch (NumberOf(
                kInsertEntry,
                {SqlValue::Number(added->id), SqlValue::Number(round++), SqlValue::Text(r.name),
                 SqlValue::Number(r.kills), SqlValue::Number(r.points), SqlValue::Text(r.game)},
                &e.id, error)) {
                case SqlOutcome::Taken:  // the round is on the board already
                    return AddOutcome::Duplicate;
                case SqlOutcome::Failed:
                    return AddOutcome::Failed;
                case SqlOutcome::Done:
                    break;
            }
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
