/*
 * Picks the store behind a database string by its prefix, and writes the current time as UTC text.
 */
#include "board/store.h"

#include <ctime>

namespace board {

std::unique_ptr<Store> OpenStore(const std::string& database, std::string* error) {
    // The 7 is the length of "sqlite:", so "sqlite:board.db" opens the file board.db; the
    // PostgreSQL branch passes its URI on whole.
    if (database.rfind("sqlite:", 0) == 0) return OpenSqliteStore(database.substr(7), error);
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return OpenPostgresStore(database, error);
    *error = "--database takes sqlite:FILE or postgresql://...";
    return nullptr;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace board
