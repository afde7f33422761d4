// The board's store in PostgreSQL, which several board processes share.
// One connection per board process, used by one request at a time; every
// statement with values goes through PQexecParams with them as parameters.
// What PostgreSQL does its own way is here; the store's statements and
// rules are in sql_store.cpp.

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "board/sql.h"

namespace board {
namespace {

// The advisory lock board processes take while they migrate the schema.
constexpr const char* kLockSchema = "SELECT pg_advisory_lock(7412001)";
constexpr const char* kUnlockSchema = "SELECT pg_advisory_unlock(7412001)";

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
    explicit PostgresConnection(PGconn* connection) : connection_(connection) {}
    ~PostgresConnection() override { PQfinish(connection_); }

    bool Exec(const char* sql, std::string* error) override {
        // Only the fixed statements of the store come here.
        Result r(PQexec(connection_, sql));
        if (r.Ok()) return true;
        if (error) *error = r.Error();
        return false;
    }

    SqlOutcome Query(const char* sql, std::initializer_list<SqlValue> values, std::string* error,
                     const EachRow& each) override {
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

    bool BeginWriting(std::string* error) override { return Exec("BEGIN", error); }

    // Board processes that start together migrate one after another.
    bool LockSchema(std::string* error) override { return Exec(kLockSchema, error); }
    void UnlockSchema() override { Exec(kUnlockSchema, nullptr); }

private:
    PGconn* connection_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& uri, std::string* error) {
    PGconn* connection = PQconnectdb(uri.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        *error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(connection);
        PQfinish(connection);
        return nullptr;
    }
    return OpenSqlStore(std::make_unique<PostgresConnection>(connection), kPostgresMigrations,
                        std::size(kPostgresMigrations));
}

}  // namespace board
