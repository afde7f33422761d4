// The board's store in one SQLite file. Written ahead (WAL) and synced in
// full at each commit, so a board killed at any moment keeps every run it
// answered as accepted and none half-written. Reads go through read-only
// connections of their own, which in WAL mode never wait for the writer.
// A write that fails (a full disk, an I/O error) is rolled back and the
// file stays as it was. What SQLite does its own way is here; the store's statements and rules are
// in sql_store.cpp.

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "board/sql.h"

namespace board {
namespace {

// A prepared statement, finalized when it goes out of scope.
class Statement : public SqlRow {
public:
    Statement(sqlite3* db, const char* sql) {
        ok_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return ok_; }
    // The values go to $1, $2, ... by name, wherever each stands.
    bool Bind(std::initializer_list<SqlValue> values) {
        int n = 0;
        for (const SqlValue& v : values) {
            const std::string name = "$" + std::to_string(++n);
            const int i = sqlite3_bind_parameter_index(s_, name.c_str());
            if (i == 0) return false;
            int bound = SQLITE_ERROR;
            switch (v.kind) {
                case SqlValue::Kind::Number:
                    bound = sqlite3_bind_int64(s_, i, v.number);
                    break;
                case SqlValue::Kind::Text:
                    bound = sqlite3_bind_text(s_, i, v.chars->data(),
                                              static_cast<int>(v.chars->size()), SQLITE_TRANSIENT);
                    break;
                case SqlValue::Kind::Bytes:
                    bound = sqlite3_bind_blob(s_, i, v.chars->data(),
                                              static_cast<int>(v.chars->size()), SQLITE_TRANSIENT);
                    break;
            }
            if (bound != SQLITE_OK) return false;
        }
        return true;
    }
    int Step() { return sqlite3_step(s_); }

    int64_t Number(int column) const override { return sqlite3_column_int64(s_, column); }
    std::string Text(int column) const override {
        const void* p = sqlite3_column_blob(s_, column);
        return p ? std::string(static_cast<const char*>(p),
                               static_cast<size_t>(sqlite3_column_bytes(s_, column)))
                 : std::string();
    }
    bool Bytes(int column, std::string* bytes) const override {
        *bytes = Text(column);
        return true;
    }

private:
    sqlite3_stmt* s_ = nullptr;
    bool ok_ = false;
};

class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override { sqlite3_close(db_); }

    bool Exec(const char* sql, std::string* error) override {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        if (error) *error = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return false;
    }

    SqlOutcome Query(const char* sql, std::initializer_list<SqlValue> values, std::string* error,
                     const EachRow& each) override {
        Statement s(db_, sql);
        if (!s.ok() || !s.Bind(values)) return Fail(error);
        for (;;) {
            const int step = s.Step();
            if (step == SQLITE_DONE) return SqlOutcome::Done;
            if (step != SQLITE_ROW) {
                const int code = sqlite3_extended_errcode(db_);
                if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
                    Fail(error);
                    return SqlOutcome::Taken;
                }
                return Fail(error);
            }
            if (each) each(s);
        }
    }

    // IMMEDIATE takes the write lock at once: a transaction that began
    // reading would fail, not wait, where another process wrote meanwhile.
    bool BeginWriting(std::string* error) override { return Exec("BEGIN IMMEDIATE", error); }

    // BEGIN IMMEDIATE already keeps a second process out of each migration.
    bool LockSchema(std::string*) override { return true; }
    void UnlockSchema() override {}

    // A deferred transaction: its first read fixes its snapshot.
    bool BeginReading(std::string* error) override { return Exec("BEGIN", error); }
    // A file is not a server: there is no connection to lose.
    bool Lost() const override { return false; }
    // A full or failing disk is seldom mended within a second.
    int RetryAfterSeconds() const override { return 5; }

private:
    SqlOutcome Fail(std::string* error) {
        if (error) *error = sqlite3_errmsg(db_);
        return SqlOutcome::Failed;
    }

    sqlite3* db_;
};

}  // namespace

namespace {

// The file opened with `flags`, its waits bounded and its statements set
// up; null, with the reason, when it cannot be.
sqlite3* OpenFile(const std::string& file, int flags, const char* setup, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        *error = "cannot open " + file + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    char* message = nullptr;
    if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        *error = std::string("cannot set up ") + file + ": " + (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Reading connections beside the writer.
constexpr size_t kReaders = 4;

// Moves the write-ahead log into the file, once a second, on a connection
// and a thread of its own. Left to SQLite, the commit that takes the log
// past 1,000 pages copies them all into the file and syncs it before its
// POST is answered (150 ms with a million rounds stored); a passive
// checkpoint here waits for no writer and no reader, and none for it.
class Checkpointer {
public:
    explicit Checkpointer(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_close(db_);
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stop_; })) {
            lock.unlock();
            // A failure (a full disk) leaves the log as it is, to be moved later.
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    sqlite3* db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& file, std::string* error) {
    // Durable commits: an accepted run survives a kill or a power cut.
    sqlite3* db =
        OpenFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"
                 " PRAGMA wal_autocheckpoint=0",
                 error);
    if (!db) return nullptr;
    sqlite3* log = OpenFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, "", error);
    if (!log) {
        sqlite3_close(db);
        return nullptr;
    }
    // Kept as long as the store keeps its way of opening readers.
    auto checkpointer = std::make_shared<Checkpointer>(log);
    // Each reader is lent to one read at a time, so it needs no mutex.
    OpenReader openReader = [file,
                             checkpointer](std::string* problem) -> std::unique_ptr<SqlConnection> {
        sqlite3* reader = OpenFile(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                   "PRAGMA query_only=ON", problem);
        if (!reader) return nullptr;
        return std::make_unique<SqliteConnection>(reader);
    };
    return OpenSqlStore(std::make_unique<SqliteConnection>(db), std::move(openReader), kReaders,
                        kSqliteMigrations, std::size(kSqliteMigrations));
}

}  // namespace board
