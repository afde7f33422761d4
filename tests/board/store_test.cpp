// The board's store on each database it runs on (an SQLite file and a real
// PostgreSQL server), through the one interface the board uses: the same
// order, places, duplicates and stored bytes from both.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/store.h"
#include "tests/board/board_process.h"
#include "tests/support/temp_dir.h"

namespace {

using board::AddOutcome;
using board::Entry;
using board::ProvenRound;

using board::Store;

// A fresh database for one test: an SQLite file or a PostgreSQL server.
class Database {
public:
    explicit Database(bool postgres) {
        if (postgres) {
            pg_ = std::make_unique<PostgresServer>();
            url_ = pg_->uri();
            problem_ = pg_->problem();
        } else {
            url_ = "sqlite:" + dir_.File("board.sqlite");
        }
    }
    const std::string& url() const { return url_; }
    const std::string& problem() const { return problem_; }

    // The store, migrated; null (with the reason in `problem`) when not.
    std::unique_ptr<Store> Open(std::string* problem) const {
        std::unique_ptr<Store> store = board::OpenStore(url_, problem);
        if (store && !store->Migrate(problem)) return nullptr;
        return store;
    }

private:
    TempDir dir_;
    std::unique_ptr<PostgresServer> pg_;
    std::string url_;
    std::string problem_;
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

    // The whole board, `limit` entries at a time.
    std::vector<Entry> WholeBoard(int64_t limit, int64_t* total) {
        std::vector<Entry> all;
        for (int64_t offset = 0;; offset += limit) {
            std::vector<Entry> page;
            std::string error;
            EXPECT_TRUE(store_->ReadBoard(offset, limit, &page, total, &error)) << error;
            if (page.empty()) return all;
            all.insert(all.end(), page.begin(), page.end());
        }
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
    ASSERT_TRUE(store_->FindRun(first.id, &found));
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
    EXPECT_TRUE(store_->HasRecording("h1"));
    EXPECT_FALSE(store_->HasRecording("h2"));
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
    EXPECT_FALSE(store_->HasRecording("h2"));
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
    ASSERT_TRUE(store_->FindRun(first.id, &found));
    ASSERT_EQ(found.entries.size(), 1u);
    EXPECT_EQ(found.entries[0].kills, 3);
    EXPECT_EQ(found.entries[0].place, 0);

    // r3 again, beside a new round, under other hashes: refused whole.
    board::StoredRun again;
    EXPECT_EQ(Add(*store_, "h5", "g5", {{"CCC", 9, 9, "r5"}, {"AAA", 5, 100, "r3"}}, &again),
              AddOutcome::Duplicate);
    WholeBoard(100, &total);
    EXPECT_EQ(total, 2);
    EXPECT_FALSE(store_->HasRecording("h5"));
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
    ASSERT_TRUE(store_->FindRecording(added.id, &stored));
    EXPECT_EQ(stored, recording);
    board::StoredRun found;
    ASSERT_TRUE(store_->FindRun(added.id, &found));
    ASSERT_EQ(found.entries.size(), 1u);
    EXPECT_EQ(found.entries[0].name, name);
    EXPECT_EQ(found.entries[0].kills, 3);
    EXPECT_EQ(found.entries[0].points, 4);

    EXPECT_FALSE(store_->FindRun(added.id + 1, &found));
    EXPECT_FALSE(store_->FindRecording(added.id + 1, &stored));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "PostgreSQL" : "SQLite");
                         });

}  // namespace
