// The board's store on each database it runs on (an SQLite file and a real
// PostgreSQL server), through the one interface the board uses: the same
// order, places, duplicates and stored bytes from both.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include "board/sql.h"
#include "board/store.h"
#include "tests/board/board_process.h"
#include "tests/support/temp_dir.h"

namespace {

using board::AddOutcome;
using board::Entry;
using board::Lookup;
using board::ProvenRound;

using board::Store;

// A fresh database for one test, and its store.
class Database : public BoardDatabase {
public:
    using BoardDatabase::BoardDatabase;

    // The store, migrated; null (with the reason in `problem`) when not.
    std::unique_ptr<Store> Open(std::string* problem) const {
        std::unique_ptr<Store> store = board::OpenStore(url(), problem);
        if (store && !store->Migrate(problem)) return nullptr;
        return store;
    }
};

// Every byte value, a NUL among them, and what would read as an escape in
// a database's text form.
std::string AwkwardBytes() {
    std::string bytes = "\\x00 '; --\n";
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

AddOutcome Add(Store& store, const std::string& hash, const std::string& game,
               const std::vector<ProvenRound>& rounds, board::StoredRun* added,
               const std::string& recording = "recording") {
    std::string error;
    const AddOutcome outcome =
        store.AddRun(hash, game, "build-1", recording, "{}", rounds, added, &error);
    EXPECT_NE(outcome, AddOutcome::Failed) << error;
    return outcome;
}

class StoreTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_FALSE(db_.url().empty()) << db_.problem();
        std::string problem;
        store_ = db_.Open(&problem);
        ASSERT_TRUE(store_) << problem;
    }

    // The whole board, `limit` entries at a time: by offset, and again by
    // key from each page's next, which must give the same entries and places.
    std::vector<Entry> WholeBoard(int64_t limit, int64_t* total) {
        std::vector<Entry> all;
        for (int64_t offset = 0;; offset += limit) {
            board::BoardSlice page;
            std::string error;
            board::PageStart start;
            start.offset = offset;
            EXPECT_EQ(store_->ReadBoard(start, limit, &page, &error), Lookup::Found) << error;
            *total = page.total;
            if (page.entries.empty()) break;
            all.insert(all.end(), page.entries.begin(), page.entries.end());
        }
        std::vector<Entry> byKey;
        board::PageStart start;
        for (;;) {
            board::BoardSlice page;
            std::string error;
            EXPECT_EQ(store_->ReadBoard(start, limit, &page, &error), Lookup::Found) << error;
            EXPECT_EQ(page.total, *total);
            byKey.insert(byKey.end(), page.entries.begin(), page.entries.end());
            if (page.next == 0) break;
            EXPECT_EQ(page.next, page.entries.back().id);
            start.after = page.next;
        }
        EXPECT_EQ(byKey.size(), all.size());
        for (size_t i = 0; i < byKey.size() && i < all.size(); ++i) {
            EXPECT_EQ(byKey[i].id, all[i].id) << i;
            EXPECT_EQ(byKey[i].place, all[i].place) << i;
        }
        return all;
    }

    Database db_{GetParam()};
    std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, RanksByKillsThenPointsThenEntryAcrossPages) {
    board::StoredRun first;
    board::StoredRun second;
    ASSERT_EQ(Add(*store_, "h1", "g1",
                  {{"AAA", 5, 100, ""}, {"BBB", 7, 50, ""}, {"CCC", 5, 300, ""}}, &first),
              AddOutcome::Added);
    ASSERT_EQ(Add(*store_, "h2", "g2", {{"DDD", 5, 300, ""}, {"EEE", 0, 0, ""}}, &second),
              AddOutcome::Added);
    // The places AddRun answers are those on the whole board as it stood.
    ASSERT_EQ(first.entries.size(), 3u);
    EXPECT_EQ(first.entries[0].place, 3);
    EXPECT_EQ(first.entries[1].place, 1);
    EXPECT_EQ(first.entries[2].place, 2);
    ASSERT_EQ(second.entries.size(), 2u);
    EXPECT_EQ(second.entries[0].place, 3);  // ties with CCC, entered after it
    EXPECT_EQ(second.entries[1].place, 5);

    int64_t total = 0;
    const std::vector<Entry> board = WholeBoard(2, &total);
    EXPECT_EQ(total, 5);
    const char* order[] = {"BBB", "CCC", "DDD", "AAA", "EEE"};
    ASSERT_EQ(board.size(), 5u);
    for (size_t i = 0; i < board.size(); ++i) {
        EXPECT_EQ(board[i].name, order[i]) << i;
        EXPECT_EQ(board[i].place, static_cast<int64_t>(i) + 1) << board[i].name;
    }
    EXPECT_EQ(board[2].run, second.id);
    EXPECT_EQ(board[2].hash, "h2");
    EXPECT_EQ(board[2].build, "build-1");
    EXPECT_EQ(board[2].date, second.date);

    // One run: its entries in the order played, each with its board place.
    board::StoredRun found;
    ASSERT_EQ(store_->FindRun(first.id, &found), Lookup::Found);
    EXPECT_EQ(found.hash, "h1");
    EXPECT_EQ(found.date, first.date);
    ASSERT_EQ(found.entries.size(), 3u);
    EXPECT_EQ(found.entries[0].name, "AAA");
    EXPECT_EQ(found.entries[0].place, 4);
    EXPECT_EQ(found.entries[1].place, 1);
    EXPECT_EQ(found.entries[2].place, 2);
}

TEST_P(StoreTest, RefusesATakenRecordingOrGameAndStoresNothingOfIt) {
    board::StoredRun added;
    ASSERT_EQ(Add(*store_, "h1", "g1", {{"AAA", 1, 1, ""}}, &added), AddOutcome::Added);
    EXPECT_EQ(store_->HasRecording("h1"), Lookup::Found);
    EXPECT_EQ(store_->HasRecording("h2"), Lookup::Missing);
    struct Case {
        const char* hash;
        const char* game;
    };
    for (const Case& c : {Case{"h1", "g2"}, Case{"h2", "g1"}}) {
        board::StoredRun again;
        EXPECT_EQ(Add(*store_, c.hash, c.game, {{"BBB", 9, 9, ""}}, &again), AddOutcome::Duplicate)
            << c.hash << " " << c.game;
    }
    int64_t total = 0;
    const std::vector<Entry> board = WholeBoard(100, &total);
    EXPECT_EQ(total, 1);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].name, "AAA");
    EXPECT_EQ(store_->HasRecording("h2"), Lookup::Missing);
    // The store goes on taking runs after refusing one.
    board::StoredRun next;
    EXPECT_EQ(Add(*store_, "h3", "g3", {{"CCC", 2, 2, ""}}, &next), AddOutcome::Added);
    EXPECT_EQ(next.entries[0].place, 1);
}

// Each name holds one place, at its best round; its other rounds stay kept
// with their runs, without a place. A round already stored (its game) is a
// duplicate in any run, and nothing of that run is stored.
TEST_P(StoreTest, ListsEachNamesBestRoundOnceAndStoresARoundOnce) {
    board::StoredRun first;
    board::StoredRun better;
    board::StoredRun worse;
    board::StoredRun other;
    ASSERT_EQ(Add(*store_, "h1", "g1", {{"AAA", 3, 100, "r1"}}, &first), AddOutcome::Added);
    ASSERT_EQ(Add(*store_, "h2", "g2", {{"BBB", 4, 10, "r2"}}, &other), AddOutcome::Added);
    ASSERT_EQ(Add(*store_, "h3", "g3", {{"AAA", 5, 100, "r3"}}, &better), AddOutcome::Added);
    ASSERT_EQ(Add(*store_, "h4", "g4", {{"AAA", 1, 10, "r4"}}, &worse), AddOutcome::Added);
    EXPECT_EQ(better.entries[0].place, 1);
    EXPECT_EQ(worse.entries[0].place, 0);  // AAA has a better round

    int64_t total = 0;
    const std::vector<Entry> board = WholeBoard(1, &total);
    EXPECT_EQ(total, 2);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].name, "AAA");
    EXPECT_EQ(board[0].run, better.id);
    EXPECT_EQ(board[1].name, "BBB");
    EXPECT_EQ(board[1].place, 2);

    // Every run of AAA is kept: the first, now beaten, has no place.
    board::StoredRun found;
    ASSERT_EQ(store_->FindRun(first.id, &found), Lookup::Found);
    ASSERT_EQ(found.entries.size(), 1u);
    EXPECT_EQ(found.entries[0].kills, 3);
    EXPECT_EQ(found.entries[0].place, 0);

    // r3 again, beside a new round, under other hashes: refused whole.
    board::StoredRun again;
    EXPECT_EQ(Add(*store_, "h5", "g5", {{"CCC", 9, 9, "r5"}, {"AAA", 5, 100, "r3"}}, &again),
              AddOutcome::Duplicate);
    WholeBoard(100, &total);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(store_->HasRecording("h5"), Lookup::Missing);
}

// Hiding a name's listed round lists its best round still shown, in its
// place among the others; showing it again puts it back. A run of two
// rounds of one name, hidden and shown, leaves the counts as they were.
TEST_P(StoreTest, HidingANamesBestRoundListsItsNextBest) {
    board::StoredRun a1, a2, b, twice;
    ASSERT_EQ(Add(*store_, "h1", "g1", {{"AAA", 2, 50, "r1"}}, &a1), AddOutcome::Added);
    ASSERT_EQ(Add(*store_, "h2", "g2", {{"BBB", 4, 10, "r2"}}, &b), AddOutcome::Added);
    ASSERT_EQ(Add(*store_, "h3", "g3", {{"AAA", 5, 100, "r3"}}, &a2), AddOutcome::Added);
    ASSERT_EQ(Add(*store_, "h4", "g4", {{"CCC", 3, 0, "r4"}, {"CCC", 6, 0, "r5"}}, &twice),
              AddOutcome::Added);
    auto names = [&] {
        int64_t total = 0;
        std::string listed;
        for (const Entry& e : WholeBoard(2, &total))
            listed += e.name + ":" + std::to_string(e.kills) + "@" + std::to_string(e.place) + " ";
        EXPECT_EQ(total, static_cast<int64_t>(std::count(listed.begin(), listed.end(), '@')));
        return listed;
    };
    const std::string before = names();
    EXPECT_EQ(before, "CCC:6@1 AAA:5@2 BBB:4@3 ");

    std::string error;
    ASSERT_EQ(store_->Hide(a2.id, "aim", "mod", &error), board::ModerationOutcome::Done) << error;
    EXPECT_EQ(names(), "CCC:6@1 BBB:4@2 AAA:2@3 ");
    board::StoredRun found;
    ASSERT_EQ(store_->FindRun(a1.id, &found), Lookup::Found);
    EXPECT_EQ(found.entries[0].place, 3);
    ASSERT_EQ(store_->FindRun(a2.id, &found), Lookup::Found);
    EXPECT_TRUE(found.hidden);
    EXPECT_EQ(found.entries[0].place, 0);
    std::string recording;
    EXPECT_EQ(store_->FindRecording(a2.id, &recording), Lookup::Missing);
    EXPECT_EQ(store_->Hide(a2.id, "aim", "mod", &error), board::ModerationOutcome::Unchanged);

    ASSERT_EQ(store_->Hide(twice.id, "x", "mod", &error), board::ModerationOutcome::Done) << error;
    EXPECT_EQ(names(), "BBB:4@1 AAA:2@2 ");
    ASSERT_EQ(store_->Unhide(twice.id, "", "mod", &error), board::ModerationOutcome::Done) << error;
    ASSERT_EQ(store_->Unhide(a2.id, "", "mod", &error), board::ModerationOutcome::Done) << error;
    EXPECT_EQ(names(), before);
    EXPECT_EQ(store_->Unhide(a2.id, "", "mod", &error), board::ModerationOutcome::Unchanged);
    EXPECT_EQ(store_->Hide(999, "x", "mod", &error), board::ModerationOutcome::NoSuchRun);

    // A new round of a name whose best is hidden is ranked against the
    // rounds still shown.
    ASSERT_EQ(store_->Hide(a2.id, "aim", "mod", &error), board::ModerationOutcome::Done) << error;
    board::StoredRun a3;
    ASSERT_EQ(Add(*store_, "h6", "g6", {{"AAA", 3, 0, "r6"}}, &a3), AddOutcome::Added);
    EXPECT_EQ(a3.entries[0].place, 3);
    EXPECT_EQ(names(), "CCC:6@1 BBB:4@2 AAA:3@3 ");
    ASSERT_EQ(store_->Unhide(a2.id, "", "mod", &error), board::ModerationOutcome::Done) << error;
    EXPECT_EQ(names(), before);
}

TEST_P(StoreTest, KeepsBytesAndTextsAsGivenAcrossReopening) {
    const std::string recording = AwkwardBytes();
    const std::string name = "O'Hara\"); DROP TABLE runs; --";
    board::StoredRun added;
    ASSERT_EQ(Add(*store_, "h1", "g1", {{name, 3, 4, ""}}, &added, recording), AddOutcome::Added);

    // Reopened and migrated again, as a board restarted on its database.
    store_.reset();
    std::string problem;
    store_ = db_.Open(&problem);
    ASSERT_TRUE(store_) << problem;

    std::string stored;
    ASSERT_EQ(store_->FindRecording(added.id, &stored), Lookup::Found);
    EXPECT_EQ(stored, recording);
    board::StoredRun found;
    ASSERT_EQ(store_->FindRun(added.id, &found), Lookup::Found);
    ASSERT_EQ(found.entries.size(), 1u);
    EXPECT_EQ(found.entries[0].name, name);
    EXPECT_EQ(found.entries[0].kills, 3);
    EXPECT_EQ(found.entries[0].points, 4);

    EXPECT_EQ(store_->FindRun(added.id + 1, &found), Lookup::Missing);
    EXPECT_EQ(store_->FindRecording(added.id + 1, &stored), Lookup::Missing);
}

// 20,000 rounds of 101 kills values and 3,000 points values, straight into
// the tables, as the store would have counted them; and the statistics.
constexpr const char* kFillSqlite =
    "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 20000)"
    " INSERT INTO runs (id, hash, game, build, submitted_at, recording, proof)"
    " SELECT i, 'h' || i, 'g' || i, 'b', 'd', X'00', '{}' FROM s;"
    "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 20000)"
    " INSERT INTO entries (run_id, round, name, kills, points, entered)"
    " SELECT i, 0, 'N' || i, k, p, 1 - ROW_NUMBER() OVER (PARTITION BY k, p ORDER BY i)"
    " FROM (SELECT i, i % 101 AS k, (i * 7919) % 3000 AS p FROM s) AS x;";
constexpr const char* kFillPostgres =
    "INSERT INTO runs (hash, game, build, submitted_at, recording, proof)"
    " SELECT 'h' || i, 'g' || i, 'b', 'd', '\\x00'::bytea, '{}' FROM generate_series(1, 20000) i;"
    "INSERT INTO entries (run_id, round, name, kills, points, entered)"
    " SELECT i, 0, 'N' || i, k, p, 1 - ROW_NUMBER() OVER (PARTITION BY k, p ORDER BY i)"
    " FROM (SELECT i, i % 101 AS k, (i * 7919) % 3000 AS p FROM generate_series(1, 20000) i)"
    " AS x;";
// Every name has one round, so each is its name's best and listed.
constexpr const char* kCount =
    "INSERT INTO best (name, entry, kills, points, entered)"
    " SELECT name, id, kills, points, entered FROM entries;"
    "INSERT INTO score_counts (kills, points, n, stored)"
    " SELECT kills, points, COUNT(*), COUNT(*) FROM entries GROUP BY kills, points;"
    "INSERT INTO kill_counts (kills, n) SELECT kills, COUNT(*) FROM entries GROUP BY kills;"
    "ANALYZE";

// Each plan's lines; empty when the database could not plan it.
std::vector<std::string> SqlitePlan(sqlite3* db, const board::ReadStatement& s) {
    std::vector<std::string> lines;
    sqlite3_stmt* plan = nullptr;
    const std::string sql = std::string("EXPLAIN QUERY PLAN ") + s.sql;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &plan, nullptr) != SQLITE_OK) return lines;
    while (sqlite3_step(plan) == SQLITE_ROW)
        lines.push_back(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
    return lines;
}

std::vector<std::string> PostgresPlan(PGconn* db, const board::ReadStatement& s) {
    std::vector<std::string> lines;
    // A page of 51 rows; every other value 50.
    std::vector<std::string> values(static_cast<size_t>(s.values), "50");
    if (!values.empty()) values[0] = "51";
    std::vector<const char*> pointers;
    for (const std::string& v : values) pointers.push_back(v.c_str());
    const std::string sql = std::string("EXPLAIN ") + s.sql;
    PGresult* r =
        PQexecParams(db, sql.c_str(), s.values, nullptr, pointers.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
        for (int i = 0; i < PQntuples(r); ++i) lines.push_back(PQgetvalue(r, i, 0));
    else
        ADD_FAILURE() << s.name << ": " << PQresultErrorMessage(r);
    PQclear(r);
    return lines;
}

std::string name(const board::ReadStatement& s) { return s.name; }

// No read walks the entries: pages start on best_order, by key or
// from a bounded offset, and places and the total come from the counts.
TEST_P(StoreTest, EveryReadIsPlannedOnAnIndex) {
    std::vector<std::vector<std::string>> plans;
    if (db_.postgres()) {
        PGconn* pg = PQconnectdb(db_.url().c_str());
        ASSERT_EQ(PQstatus(pg), CONNECTION_OK) << PQerrorMessage(pg);
        for (const char* sql : {kFillPostgres, kCount}) {
            PGresult* r = PQexec(pg, sql);
            EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
            PQclear(r);
        }
        for (size_t i = 0; i < board::kReadStatementCount; ++i)
            plans.push_back(PostgresPlan(pg, board::kReadStatements[i]));
        PQfinish(pg);
    } else {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(db_.file().c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        for (const char* sql : {kFillSqlite, kCount})
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
                << (message ? message : "");
        for (size_t i = 0; i < board::kReadStatementCount; ++i)
            plans.push_back(SqlitePlan(db, board::kReadStatements[i]));
        sqlite3_close(db);
    }
    for (size_t i = 0; i < plans.size(); ++i) {
        const board::ReadStatement& s = board::kReadStatements[i];
        std::string plan;
        for (const std::string& line : plans[i]) plan += line + "\n";
        SCOPED_TRACE(std::string(s.name) + ":\n" + plan);
        ASSERT_FALSE(plans[i].empty());
        for (const char* walk : {"SCAN e ", "SCAN entries", "SCAN r ", "SCAN runs", "SCAN score",
                                 "Seq Scan on entries", "Seq Scan on runs",
                                 "Seq Scan on score_counts", "TEMP B-TREE", "Sort"}) {
            // An offset page walks best_order alone up to the offset and
            // sorts its own rows; a run's few rounds are sorted by round.
            const std::string name = s.name;
            const std::string w = walk;
            const bool sorts = w == "Sort" || w == "TEMP B-TREE";
            const bool allowed =
                (name == "page from an offset" && (sorts || w == "SCAN entries")) ||
                (name == "entries of a run" && sorts);
            EXPECT_TRUE(allowed || plan.find(walk) == std::string::npos) << walk;
        }
        // The pages start on best_order; the offset walk reads nothing
        // but the index.
        EXPECT_TRUE(name(s) != "page after a key" || plan.find("best_order") != std::string::npos);
        EXPECT_TRUE(name(s) != "page from an offset" ||
                    plan.find("COVERING INDEX best_order") != std::string::npos ||
                    plan.find("Index Only Scan Backward using best_order") != std::string::npos);
    }

    // The places the counts give are those of the whole board in order,
    // paged by key, and one run shows the place its entry has there.
    std::map<int64_t, int64_t> placeOfRun;
    board::PageStart start;
    int64_t place = 0;
    do {
        board::BoardSlice slice;
        std::string error;
        ASSERT_EQ(store_->ReadBoard(start, 100, &slice, &error), Lookup::Found) << error;
        EXPECT_EQ(slice.total, 20000);
        for (const Entry& e : slice.entries) {
            EXPECT_EQ(e.place, ++place);
            placeOfRun[e.run] = e.place;
        }
        start.after = slice.next;
    } while (start.after != 0);
    EXPECT_EQ(place, 20000);
    for (int64_t run : {1, 777, 20000}) {
        board::StoredRun found;
        ASSERT_EQ(store_->FindRun(run, &found), Lookup::Found);
        ASSERT_EQ(found.entries.size(), 1u);
        EXPECT_EQ(found.entries[0].place, placeOfRun[run]) << run;
    }
}

// A board stored by the first schema, before rounds had an identity and
// names were listed once, is migrated in place: each name at its best
// round, the places as the new board counts them, new rounds after.
class MigrationTest : public ::testing::TestWithParam<bool> {
protected:
    Database db_{GetParam()};
};

TEST_P(MigrationTest, AFirstSchemaBoardKeepsItsRoundsAndPlacesEachNameOnce) {
    ASSERT_FALSE(db_.url().empty()) << db_.problem();
    const board::Migration& first =
        db_.postgres() ? board::kPostgresMigrations[0] : board::kSqliteMigrations[0];
    std::string v1 = std::string("CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY);") +
                     first.statements + ";INSERT INTO schema_migrations (version) VALUES (1);";
    const char* rows[][4] = {{"AAA", "3", "100", "1"},
                             {"BBB", "5", "10", "2"},
                             {"AAA", "5", "200", "3"},
                             {"CCC", "5", "10", "4"}};
    for (const auto& r : rows) {
        const std::string run = r[3];
        v1 += "INSERT INTO runs (hash, game, build, submitted_at, recording, proof) VALUES ('h" +
              run + "', 'g" + run + "', 'b', 'd', " + (db_.postgres() ? "'\\x00'" : "X'00'") +
              ", '{}');INSERT INTO entries (run_id, round, name, kills, points) VALUES (" + run +
              ", 0, '" + r[0] + "', " + r[1] + ", " + r[2] + ");";
    }
    if (db_.postgres()) {
        PGconn* pg = PQconnectdb(db_.url().c_str());
        ASSERT_EQ(PQstatus(pg), CONNECTION_OK) << PQerrorMessage(pg);
        PGresult* r = PQexec(pg, v1.c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(pg);
    } else {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(db_.file().c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, v1.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_close(db);
    }

    std::string problem;
    std::unique_ptr<Store> store = db_.Open(&problem);
    ASSERT_TRUE(store) << problem;
    board::BoardSlice slice;
    ASSERT_EQ(store->ReadBoard(board::PageStart(), 10, &slice, &problem), Lookup::Found) << problem;
    EXPECT_EQ(slice.total, 3);
    std::string listed;
    for (const Entry& e : slice.entries)
        listed += e.name + ":" + std::to_string(e.points) + "@" + std::to_string(e.place) + " ";
    EXPECT_EQ(listed, "AAA:200@1 BBB:10@2 CCC:10@3 ");
    board::StoredRun beaten;
    ASSERT_EQ(store->FindRun(1, &beaten), Lookup::Found);
    ASSERT_EQ(beaten.entries.size(), 1u);
    EXPECT_EQ(beaten.entries[0].place, 0);

    // A new round of an old score ranks after the ones stored before, and
    // an old round is a duplicate by its recording as before.
    board::StoredRun added;
    ASSERT_EQ(Add(*store, "h5", "g5", {{"DDD", 5, 10, "r5"}}, &added), AddOutcome::Added);
    EXPECT_EQ(added.entries[0].place, 4);
    board::StoredRun again;
    EXPECT_EQ(Add(*store, "h2", "g9", {{"EEE", 1, 1, "r9"}}, &again), AddOutcome::Duplicate);
}

INSTANTIATE_TEST_SUITE_P(Stores, MigrationTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "PostgreSQL" : "SQLite");
                         });

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "PostgreSQL" : "SQLite");
                         });

}  // namespace
