// The board's store in PostgreSQL, which several board processes share.
// One connection writes, a few read beside it, each used by one request at
// a time; every statement with values goes through PQexecParams with them
// as parameters. A connection whose server went away (a restart, a
// network cut) connects again on its next use, at most as often as a
// backoff shared by the store's connections allows, and until then every
// call fails at once: the board answers 503 rather than waiting on a
// server that is not there. What PostgreSQL does its own way is here; the store's statements and
// rules are in sql_store.cpp.

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "board/sql.h"

namespace board {
namespace {

// The advisory lock board processes take while they migrate the schema.
constexpr const char* kLockSchema = "SELECT pg_advisory_lock(7412001)";
constexpr const char* kUnlockSchema = "SELECT pg_advisory_unlock(7412001)";
// Held by a writing transaction until it ends.
constexpr const char* kLockWriting = "SELECT pg_advisory_xact_lock(7412002)";

// Reading connections beside the writer.
constexpr size_t kReaders = 4;
// The longest a connection waits for the server to answer its connecting,
// unless the URI says otherwise.
constexpr const char* kConnectSeconds = "5";

// When the store's connections may next try to connect again: at once
// after a loss, then after a wait that doubles from 100 ms up to 5 s while
// the server stays away.
class Backoff {
public:
    using Clock = std::chrono::steady_clock;

    bool MayTry() {
        std::lock_guard<std::mutex> lock(mutex_);
        return Clock::now() >= next_;
    }
    void Succeeded() {
        std::lock_guard<std::mutex> lock(mutex_);
        wait_ = Clock::duration::zero();
        next_ = Clock::time_point();
    }
    void Failed() {
        std::lock_guard<std::mutex> lock(mutex_);
        wait_ = std::clamp<Clock::duration>(2 * wait_, std::chrono::milliseconds(100),
                                            std::chrono::seconds(5));
        next_ = Clock::now() + wait_;
    }
    // Whole seconds until the next try, at least 1.
    int SecondsLeft() {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto left = std::chrono::ceil<std::chrono::seconds>(next_ - Clock::now()).count();
        return static_cast<int>(std::max<int64_t>(1, left));
    }

private:
    std::mutex mutex_;
    Clock::duration wait_{};
    Clock::time_point next_{};
};

// The URI given, with a bound on connecting that the URI may override.
PGconn* Connect(const std::string& uri) {
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {kConnectSeconds, uri.c_str(), nullptr};
    return PQconnectdbParams(keys, values, 1);
}

// A result, cleared when it goes out of scope.
class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    bool Ok() const {
        const ExecStatusType s = PQresultStatus(r_);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    bool UniqueViolation() const {
        const char* state = PQresultErrorField(r_, PG_DIAG_SQLSTATE);
        return state && std::strcmp(state, "23505") == 0;
    }
    int Rows() const { return PQntuples(r_); }
    std::string Error() const { return PQresultErrorMessage(r_); }
    const PGresult* get() const { return r_; }

private:
    PGresult* r_;
};

// One row of a result in text form.
class ResultRow : public SqlRow {
public:
    ResultRow(const PGresult* r, int row) : r_(r), row_(row) {}
    int64_t Number(int column) const override {
        return std::strtoll(PQgetvalue(r_, row_, column), nullptr, 10);
    }
    std::string Text(int column) const override {
        return std::string(PQgetvalue(r_, row_, column),
                           static_cast<size_t>(PQgetlength(r_, row_, column)));
    }
    bool Bytes(int column, std::string* bytes) const override {
        size_t size = 0;
        unsigned char* raw = PQunescapeBytea(
            reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row_, column)), &size);
        if (!raw) return false;
        bytes->assign(reinterpret_cast<const char*>(raw), size);
        PQfreemem(raw);
        return true;
    }

private:
    const PGresult* r_;
    int row_;
};

class PostgresConnection : public SqlConnection {
public:
    PostgresConnection(PGconn* connection, std::shared_ptr<Backoff> backoff)
        : connection_(connection), backoff_(std::move(backoff)) {}
    ~PostgresConnection() override { PQfinish(connection_); }

    bool Exec(const char* sql, std::string* error) override {
        if (!Ready(error)) return false;
        // Only the fixed statements of the store come here.
        Result r(PQexec(connection_, sql));
        if (r.Ok()) return true;
        if (error) *error = r.Error();
        return false;
    }

    SqlOutcome Query(const char* sql, std::initializer_list<SqlValue> values, std::string* error,
                     const EachRow& each) override {
        if (!Ready(error)) return SqlOutcome::Failed;
        // Numbers and texts go as text, bytes as they are (binary format).
        std::vector<std::string> numbers;
        numbers.reserve(values.size());
        std::vector<const char*> data;
        std::vector<int> lengths;
        std::vector<int> formats;
        for (const SqlValue& v : values) {
            const std::string* text = v.chars;
            if (v.kind == SqlValue::Kind::Number) {
                numbers.push_back(std::to_string(v.number));
                text = &numbers.back();
            }
            data.push_back(text->c_str());
            lengths.push_back(static_cast<int>(text->size()));
            formats.push_back(v.kind == SqlValue::Kind::Bytes ? 1 : 0);
        }
        Result r(PQexecParams(connection_, sql, static_cast<int>(data.size()), nullptr, data.data(),
                              lengths.data(), formats.data(), 0));
        if (!r.Ok()) {
            if (error) *error = r.Error();
            return r.UniqueViolation() ? SqlOutcome::Taken : SqlOutcome::Failed;
        }
        if (each)
            for (int i = 0; i < r.Rows(); ++i) each(ResultRow(r.get(), i));
        return SqlOutcome::Done;
    }

    // The board processes sharing the database write one after another, as
    // SQLite's writers do: a run's rounds read the name's best round and the
    // counts before they change them, which two writers at once would get
    // wrong. A write is a few milliseconds and there are at most as many a
    // second as replays end.
    bool BeginWriting(std::string* error) override {
        if (!Exec("BEGIN", error)) return false;
        if (Exec(kLockWriting, error)) return true;
        Exec("ROLLBACK", nullptr);
        return false;
    }

    // Board processes that start together migrate one after another.
    bool LockSchema(std::string* error) override { return Exec(kLockSchema, error); }
    void UnlockSchema() override { Exec(kUnlockSchema, nullptr); }

    bool BeginReading(std::string* error) override {
        return Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", error);
    }
    bool Lost() const override { return PQstatus(connection_) != CONNECTION_OK; }
    int RetryAfterSeconds() const override { return backoff_->SecondsLeft(); }

private:
    // Connected, or connected again when the backoff allows it now.
    bool Ready(std::string* error) {
        if (PQstatus(connection_) == CONNECTION_OK) return true;
        if (backoff_->MayTry()) {
            PQreset(connection_);
            if (PQstatus(connection_) == CONNECTION_OK) {
                backoff_->Succeeded();
                return true;
            }
            backoff_->Failed();
        }
        if (error) *error = "the database cannot be reached just now";
        return false;
    }

    PGconn* connection_;
    std::shared_ptr<Backoff> backoff_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& uri, std::string* error) {
    PGconn* connection = Connect(uri);
    if (PQstatus(connection) != CONNECTION_OK) {
        *error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(connection);
        PQfinish(connection);
        return nullptr;
    }
    auto backoff = std::make_shared<Backoff>();
    OpenReader openReader = [uri, backoff](std::string* problem) -> std::unique_ptr<SqlConnection> {
        if (!backoff->MayTry()) {
            *problem = "the database cannot be reached just now";
            return nullptr;
        }
        PGconn* reader = Connect(uri);
        if (PQstatus(reader) != CONNECTION_OK) {
            backoff->Failed();
            *problem = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(reader);
            PQfinish(reader);
            return nullptr;
        }
        return std::make_unique<PostgresConnection>(reader, backoff);
    };
    return OpenSqlStore(std::make_unique<PostgresConnection>(connection, backoff),
                        std::move(openReader), kReaders, kPostgresMigrations,
                        std::size(kPostgresMigrations));
}

}  // namespace board
