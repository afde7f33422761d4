// A database connection that counts its failures into the board's
// metrics, around either database's own connection.

#include <utility>

#include "board/metrics.h"
#include "board/sql.h"

namespace board {
namespace {

// Forwards each call to the connection it owns and adds one to the error count when that call
// reports failure. Results and error texts reach the caller unchanged.
class CountingConnection : public SqlConnection {
public:
    explicit CountingConnection(std::unique_ptr<SqlConnection> inner) : inner_(std::move(inner)) {}

    bool Exec(const char* sql, std::string* error) override {
        return Counted(inner_->Exec(sql, error));
    }
    SqlOutcome Query(const char* sql, std::initializer_list<SqlValue> values, std::string* error,
                     const EachRow& each) override {
        const SqlOutcome outcome = inner_->Query(sql, values, error, each);
        // Only Failed is counted; any other outcome goes back to the caller without touching the
        // metrics.
        if (outcome == SqlOutcome::Failed) BoardMetrics().CountDatabaseError();
        return outcome;
    }
    bool BeginWriting(std::string* error) override { return Counted(inner_->BeginWriting(error)); }
    bool LockSchema(std::string* error) override { return Counted(inner_->LockSchema(error)); }
    // Returns no result, so there is no failure to count.
    void UnlockSchema() override { inner_->UnlockSchema(); }
    bool BeginReading(std::string* error) override { return Counted(inner_->BeginReading(error)); }
    bool Lost() const override { return inner_->Lost(); }
    int RetryAfterSeconds() const override { return inner_->RetryAfterSeconds(); }

private:
    // The argument is the finished call's result, so the count follows the database work.
    static bool Counted(bool ok) {
        if (!ok) BoardMetrics().CountDatabaseError();
        return ok;
    }

    std::unique_ptr<SqlConnection> inner_;
};

}  // namespace

// Takes over the connection, which then lives as long as the wrapper. It must not be null, since
// calls are forwarded unchecked.
std::unique_ptr<SqlConnection> CountingErrors(std::unique_ptr<SqlConnection> connection) {
    return std::make_unique<CountingConnection>(std::move(connection));
}

}  // namespace board
