#pragma once
// What the board's store asks of a database: fixed statements, values
// bound as parameters ($1, $2, ... in every statement, for both
// databases), rows handed back one at a time, and the few things the two
// databases do their own way (starting a writing transaction, keeping two
// board processes from migrating at once). sql_store.cpp holds every
// query and rule of the store once over this; sqlite_store.cpp and
// postgres_store.cpp hold their connections: one that writes and a few
// that read beside it.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "board/migrations.h"
#include "board/store.h"

namespace board {

// One value bound to a statement. It refers to the caller's text, which
// outlives the statement.
struct SqlValue {
    enum class Kind { Number, Text, Bytes };
    Kind kind;
    int64_t number;
    const std::string* chars;  // the text or the bytes

    static SqlValue Number(int64_t n) { return {Kind::Number, n, nullptr}; }
    static SqlValue Text(const std::string& t) { return {Kind::Text, 0, &t}; }
    // Stored as they are (a BLOB or a BYTEA), never read as text.
    static SqlValue Bytes(const std::string& b) { return {Kind::Bytes, 0, &b}; }
};

// One row of a statement's result, valid while the row is handed over.
class SqlRow {
public:
    virtual int64_t Number(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    // A BLOB or BYTEA column's bytes; false when they cannot be read.
    virtual bool Bytes(int column, std::string* bytes) const = 0;

protected:
    ~SqlRow() = default;
};

using EachRow = std::function<void(const SqlRow&)>;

enum class SqlOutcome {
    Done,
    // A unique key already holds the value (a run with this hash or game).
    Taken,
    Failed,
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // One or more fixed statements without parameters or rows. `error`
    // may be null when the caller has a reason of its own already.
    virtual bool Exec(const char* sql, std::string* error) = 0;
    // One fixed statement with its values; `each`, when given, sees every
    // row it gives.
    virtual SqlOutcome Query(const char* sql, std::initializer_list<SqlValue> values,
                             std::string* error, const EachRow& each) = 0;
    // A transaction that will write.
    virtual bool BeginWriting(std::string* error) = 0;
    // Held while the schema is migrated, against other board processes
    // migrating the same database at the same moment.
    virtual bool LockSchema(std::string* error) = 0;
    virtual void UnlockSchema() = 0;
    // A transaction that only reads, on one snapshot of the database.
    virtual bool BeginReading(std::string* error) = 0;
    // True when the connection to the database server has been lost; the
    // next call tries to connect again, as often as the backoff allows.
    virtual bool Lost() const = 0;
    // Seconds a client had best wait before asking again when the
    // database cannot answer; called from any thread.
    virtual int RetryAfterSeconds() const = 0;
};

// Opens another connection to the same database, for reading; null (with
// the reason) when it cannot.
using OpenReader = std::function<std::unique_ptr<SqlConnection>(std::string* error)>;

// The statements a read of the board runs, each with how many numbers it
// takes ($1, $2, ...), for a look at how the database plans them.
struct ReadStatement {
    const char* name;
    const char* sql;
    int values;
};
extern const ReadStatement kReadStatements[];
extern const size_t kReadStatementCount;

// The connection with every failed statement counted in the board's
// metrics (a taken unique key is no error: it is how a duplicate shows).
std::unique_ptr<SqlConnection> CountingErrors(std::unique_ptr<SqlConnection> connection);

// The store over one writing connection and up to `readers` reading ones,
// opened when first needed; `migrations` are the schema's versions in the
// connections' own words, oldest first.
std::unique_ptr<Store> OpenSqlStore(std::unique_ptr<SqlConnection> writer, OpenReader openReader,
                                    size_t readers, const Migration* migrations,
                                    size_t migrationCount);

}  // namespace board
