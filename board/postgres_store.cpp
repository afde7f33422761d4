// The board's store in PostgreSQL, which several board processes share.
// One connection per board process, used by one request at a time; every
// statement goes through PQexecParams with its values as parameters.

#include <libpq-fe.h>

#include <cstring>
#include <mutex>

#include "board/migrations.h"
#include "board/store.h"

namespace board {
namespace {

// A result, cleared when it goes out of scope.
class Result {
public:
    // Takes ownership of the result.
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    // A copy would clear the same PGresult twice.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // A query that finds no rows still counts as a success, so callers that need a row check
    // Rows() as well. A null result reads as a fatal error in libpq.
    bool Ok() const {
        const ExecStatusType s = PQresultStatus(r_);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    // 23505 is the SQLSTATE of a unique violation. The field is null when the result carries no
    // error, hence the first test.
    bool UniqueViolation() const {
        const char* state = PQresultErrorField(r_, PG_DIAG_SQLSTATE);
        return state && std::strcmp(state, "23505") == 0;
    }
    int Rows() const { return PQntuples(r_); }
    // The length comes from libpq rather than from a terminating zero, so a binary recording with
    // zero bytes in it is copied whole.
    std::string Text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col),
                           static_cast<size_t>(PQgetlength(r_, row, col)));
    }
    // Parses decimal digits, so it suits results asked for in text format only.
    int64_t Int(int row, int col) const {
        return std::strtoll(PQgetvalue(r_, row, col), nullptr, 10);
    }
    std::string Error() const { return PQresultErrorMessage(r_); }

private:
    PGresult* r_;
};

// Read takes these columns by number, 0 to 7, so the order here and there must change together.
// Callers append their own WHERE or ORDER BY.
constexpr const char* kBoardRows =
    "SELECT e.id, e.run_id, e.name, e.kills, e.points, r.build, r.submitted_at, r.hash"
    " FROM entries e JOIN runs r ON r.id = e.run_id";
// One more than the number of entries that rank ahead: more kills, then more points, then the
// lower id. With ids 1 and 2 both at 5 kills and 50 points and id 3 at 4 kills, id 2 has one ahead
// and gets place 2, id 3 gets 3. Board sorts by the same three keys; changing one without the
// other would make the places disagree.
constexpr const char* kPlace =
    "SELECT COUNT(*) + 1 FROM entries WHERE kills > $1 OR (kills = $1 AND points > $2)"
    " OR (kills = $1 AND points = $2 AND id < $3)";

// Owns the connection and closes it at the end. The public operations lock mutex_ themselves; the
// private helpers do not, and expect it to be held, because a std::mutex must not be locked twice
// by one thread.
class PostgresStore : public Store {
public:
    explicit PostgresStore(PGconn* c) : c_(c) {}
    ~PostgresStore() override { PQfinish(c_); }

    bool Migrate(std::string* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Board processes that start together migrate one after another.
        if (!Exec("SELECT pg_advisory_lock(7412001)", error)) return false;
        bool ok = Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)",
                       error);
        for (const Migration& m : kPostgresMigrations) {
            // Versions are applied in order, so after one fails the later ones are not tried.
            if (!ok) break;
            const std::string version = std::to_string(m.version);
            Result seen(Params("SELECT 1 FROM schema_migrations WHERE version = $1", {version}));
            if (seen.Ok() && seen.Rows() == 1) continue;
            // The statements go through PQexec because PQexecParams takes a single command, and a
            // migration holds several. PostgreSQL can roll back CREATE TABLE, so the tables and
            // the version note appear together or not at all.
            ok = Exec("BEGIN", error) && Exec(m.statements, error);
            if (ok) {
                Result note(
                    Params("INSERT INTO schema_migrations (version) VALUES ($1)", {version}));
                ok = note.Ok();
                if (!ok) *error = note.Error();
            }
            ok = ok && Exec("COMMIT", error);
            // The null keeps the first failure's reason in *error.
            if (!ok) Exec("ROLLBACK", nullptr);
        }
        // This kind of advisory lock belongs to the session, so neither COMMIT nor ROLLBACK gives
        // it back. It is released here after a failure too, or other processes would wait for as
        // long as this connection lives.
        Exec("SELECT pg_advisory_unlock(7412001)", nullptr);
        return ok;
    }

    // A failed query also answers false; the unique columns still refuse a second copy when it is
    // inserted.
    bool HasRecording(const std::string& hash) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Result r(Params("SELECT 1 FROM runs WHERE hash = $1", {hash}));
        return r.Ok() && r.Rows() == 1;
    }

    // Stores a run and its rounds in one transaction: Insert does the writing and this function
    // decides between commit and rollback. Use *added only when the outcome is Added, since a
    // failure midway can leave an id and some entries in it.
    AddOutcome AddRun(const std::string& hash, const std::string& game, const std::string& build,
                      const std::string& recording, const std::string& proof,
                      const std::vector<ProvenRound>& rounds, Run* added,
                      std::string* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!Exec("BEGIN", error)) return AddOutcome::Failed;
        const AddOutcome outcome =
            Insert(hash, game, build, recording, proof, rounds, added, error);
        if (outcome != AddOutcome::Added) {
            // A duplicate needs this as well: after an error PostgreSQL refuses further statements
            // on the connection until the transaction is ended.
            Exec("ROLLBACK", nullptr);
            return outcome;
        }
        if (!Exec("COMMIT", error)) {
            Exec("ROLLBACK", nullptr);
            return AddOutcome::Failed;
        }
        // Counted once all the rounds are stored, so rounds of the same run are ranked against
        // each other too.
        for (Entry& e : added->entries) e.place = Place(e);
        return AddOutcome::Added;
    }

    bool Board(int64_t offset, int64_t limit, std::vector<Entry>* entries, int64_t* total,
               std::string* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Result count(Params("SELECT COUNT(*) FROM entries", {}));
        if (!count.Ok()) {
            *error = count.Error();
            return false;
        }
        *total = count.Int(0, 0);
        // The id as last key settles ties, so equal scores keep the same order from one page to
        // the next.
        Result r(Params(std::string(kBoardRows) +
                            " ORDER BY e.kills DESC, e.points DESC, e.id LIMIT $1 OFFSET $2",
                        {std::to_string(limit), std::to_string(offset)}));
        if (!r.Ok()) {
            *error = r.Error();
            return false;
        }
        for (int i = 0; i < r.Rows(); ++i) {
            Entry e = Read(r, i);
            // The place follows from the position, without a count for each row: with offset 20
            // the first row gets place 21.
            e.place = offset + i + 1;
            entries->push_back(e);
        }
        return true;
    }

    // False means either that no run has this id or that the query failed.
    bool FindRun(int64_t id, Run* run) override {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string key = std::to_string(id);
        Result r(Params("SELECT id, hash, build, submitted_at FROM runs WHERE id = $1", {key}));
        if (!r.Ok() || r.Rows() != 1) return false;
        run->id = r.Int(0, 0);
        run->hash = r.Text(0, 1);
        run->build = r.Text(0, 2);
        run->date = r.Text(0, 3);
        Result e(Params(std::string(kBoardRows) + " WHERE e.run_id = $1 ORDER BY e.round", {key}));
        for (int i = 0; e.Ok() && i < e.Rows(); ++i) run->entries.push_back(Read(e, i));
        // The joined rows carry no place, so each one is counted separately.
        for (Entry& entry : run->entries) entry.place = Place(entry);
        return true;
    }

    bool FindRecording(int64_t id, std::string* recording) override {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string key = std::to_string(id);
        // Params is not used here because it asks for text results, in which a BYTEA column
        // arrives encoded as text.
        const char* values[] = {key.c_str()};
        // The recording's bytes as they are: a binary result.
        Result r(PQexecParams(c_, "SELECT recording FROM runs WHERE id = $1", 1, nullptr, values,
                              nullptr, nullptr, 1));
        if (!r.Ok() || r.Rows() != 1) return false;
        *recording = r.Text(0, 0);
        return true;
    }

private:
    // The pointers refer to the caller's strings, which outlive the call. Values go as
    // zero-terminated text and the server works out their types. The caller must free the result,
    // which wrapping it in Result does.
    PGresult* Params(const std::string& sql, const std::vector<std::string>& params) {
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        return PQexecParams(c_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                            values.data(), nullptr, nullptr, 0);
    }

    bool Exec(const char* sql, std::string* error) {
        // Only the fixed statements of this file come here.
        Result r(PQexec(c_, sql));
        if (r.Ok()) return true;
        // Callers pass null when a failure has nothing to add, as with ROLLBACK.
        if (error) *error = r.Error();
        return false;
    }

    // Leaves place for the caller to set, from the row's position or from Place.
    static Entry Read(const Result& r, int i) {
        Entry e;
        e.id = r.Int(i, 0);
        e.run = r.Int(i, 1);
        e.name = r.Text(i, 2);
        e.kills = static_cast<int32_t>(r.Int(i, 3));
        e.points = static_cast<int32_t>(r.Int(i, 4));
        e.build = r.Text(i, 5);
        e.date = r.Text(i, 6);
        e.hash = r.Text(i, 7);
        return e;
    }

    // Real places start at 1, so 0 marks a count that failed.
    int64_t Place(const Entry& e) {
        Result r(Params(kPlace,
                        {std::to_string(e.kills), std::to_string(e.points), std::to_string(e.id)}));
        return r.Ok() && r.Rows() == 1 ? r.Int(0, 0) : 0;
    }

    // Runs inside the transaction AddRun opened and neither commits nor rolls back itself.
    AddOutcome Insert(const std::string& hash, const std::string& game, const std::string& build,
                      const std::string& recording, const std::string& proof,
                      const std::vector<ProvenRound>& rounds, Run* added, std::string* error) {
        const std::string date = UtcNow();
        // The three arrays run in parallel, one element for each of $1 to $6. libpq uses a length
        // only for a binary value, so the text ones can stay 0.
        const char* values[] = {hash.c_str(), game.c_str(),     build.c_str(),
                                date.c_str(), recording.data(), proof.c_str()};
        const int lengths[] = {0, 0, 0, 0, static_cast<int>(recording.size()), 0};
        const int formats[] = {0, 0, 0, 0, 1, 0};  // the recording as bytes
        Result run(
            PQexecParams(c_,
                         "INSERT INTO runs (hash, game, build, submitted_at, recording, proof)"
                         " VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
                         6, nullptr, values, lengths, formats, 0));
        // Tested before the general failure, because a violation is also a result that is not Ok.
        // Either the hash or the game can cause it.
        if (run.UniqueViolation()) return AddOutcome::Duplicate;
        if (!run.Ok() || run.Rows() != 1) {
            *error = run.Error();
            return AddOutcome::Failed;
        }
        added->id = run.Int(0, 0);
        added->hash = hash;
        added->build = build;
        added->date = date;
        int index = 0;
        // Rounds are numbered from 0 in the order given, and FindRun lists them by that number.
        for (const ProvenRound& r : rounds) {
            Result entry(
                Params("INSERT INTO entries (run_id, round, name, kills, points)"
                       " VALUES ($1, $2, $3, $4, $5) RETURNING id",
                       {std::to_string(added->id), std::to_string(index++), r.name,
                        std::to_string(r.kills), std::to_string(r.points)}));
            if (!entry.Ok() || entry.Rows() != 1) {
                *error = entry.Error();
                return AddOutcome::Failed;
            }
            // Filled from the values at hand and the returned id, which saves reading the row
            // back.
            Entry e;
            e.id = entry.Int(0, 0);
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

    PGconn* c_;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& uri, std::string* error) {
    // libpq normally returns an object even when connecting fails. It holds the error text, so the
    // message is copied before PQfinish frees it.
    PGconn* c = PQconnectdb(uri.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        *error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(c);
        PQfinish(c);
        return nullptr;
    }
    // From here on the store closes the connection.
    return std::make_unique<PostgresStore>(c);
}

}  // namespace board
