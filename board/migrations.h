#pragma once
// The schema's versions, oldest first. A store applies each version it has
// not applied yet, and notes it in schema_migrations, in one transaction.
// The two lists hold the same tables in each database's own words.
//
// runs.hash is the SHA-256 of the recording's bytes; runs.game that of the
// rounds its replay played (their clock, frames, presses and results), so
// the same game sent again with a comment or a space added is a duplicate
// too. Both are unique: two board processes never store one game twice.
//
// Version 2 makes a place a few index lookups instead of a count over the
// board: score_counts holds how many entries have each kills and points,
// kill_counts how many have each kills, and entries.entered ranks the
// entries of one score (0 the first stored, -1 the next, ...). An entry's
// place is then the sum of kill_counts above its kills, of score_counts
// above its points within its kills, and 1 - entered; and the board order
// is (kills, points, entered) descending, one index (entries_order) that a
// page can start after by key, and that an offset page walks alone (it
// holds the entry's id: SQLite's rowid, PostgreSQL's INCLUDE). The store
// keeps the counts in the transaction that adds the entries.

namespace board {

struct Migration {
    int version;
    const char* statements;  // one or more statements, separated by ';'
};

constexpr Migration kSqliteMigrations[] = {
    {1,
     "CREATE TABLE runs ("
     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
     " hash TEXT NOT NULL UNIQUE,"
     " game TEXT NOT NULL UNIQUE,"
     " build TEXT NOT NULL,"
     " submitted_at TEXT NOT NULL,"
     " recording BLOB NOT NULL,"
     " proof TEXT NOT NULL);"
     "CREATE TABLE entries ("
     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
     " run_id INTEGER NOT NULL REFERENCES runs(id),"
     " round INTEGER NOT NULL,"
     " name TEXT NOT NULL,"
     " kills INTEGER NOT NULL,"
     " points INTEGER NOT NULL);"
     "CREATE INDEX entries_rank ON entries (kills DESC, points DESC, id);"
     "CREATE INDEX entries_run ON entries (run_id)"},
    {2,
     "ALTER TABLE entries ADD COLUMN entered INTEGER NOT NULL DEFAULT 0;"
     "UPDATE entries SET entered = t.entered FROM"
     " (SELECT id, 1 - ROW_NUMBER() OVER (PARTITION BY kills, points ORDER BY id) AS entered"
     " FROM entries) AS t WHERE t.id = entries.id;"
     "CREATE TABLE score_counts ("
     " kills INTEGER NOT NULL,"
     " points INTEGER NOT NULL,"
     " n BIGINT NOT NULL,"
     " PRIMARY KEY (kills, points));"
     "CREATE TABLE kill_counts (kills INTEGER PRIMARY KEY, n BIGINT NOT NULL);"
     "INSERT INTO score_counts (kills, points, n)"
     " SELECT kills, points, COUNT(*) FROM entries GROUP BY kills, points;"
     "INSERT INTO kill_counts (kills, n) SELECT kills, COUNT(*) FROM entries GROUP BY kills;"
     "DROP INDEX entries_rank;"
     "CREATE UNIQUE INDEX entries_order ON entries (kills, points, entered)"},
};

constexpr Migration kPostgresMigrations[] = {
    {1,
     "CREATE TABLE runs ("
     " id BIGSERIAL PRIMARY KEY,"
     " hash TEXT NOT NULL UNIQUE,"
     " game TEXT NOT NULL UNIQUE,"
     " build TEXT NOT NULL,"
     " submitted_at TEXT NOT NULL,"
     " recording BYTEA NOT NULL,"
     " proof TEXT NOT NULL);"
     "CREATE TABLE entries ("
     " id BIGSERIAL PRIMARY KEY,"
     " run_id BIGINT NOT NULL REFERENCES runs(id),"
     " round INTEGER NOT NULL,"
     " name TEXT NOT NULL,"
     " kills INTEGER NOT NULL,"
     " points INTEGER NOT NULL);"
     "CREATE INDEX entries_rank ON entries (kills DESC, points DESC, id);"
     "CREATE INDEX entries_run ON entries (run_id)"},
    {2,
     "ALTER TABLE entries ADD COLUMN entered BIGINT NOT NULL DEFAULT 0;"
     "UPDATE entries SET entered = t.entered FROM"
     " (SELECT id, 1 - ROW_NUMBER() OVER (PARTITION BY kills, points ORDER BY id) AS entered"
     " FROM entries) AS t WHERE t.id = entries.id;"
     "CREATE TABLE score_counts ("
     " kills INTEGER NOT NULL,"
     " points INTEGER NOT NULL,"
     " n BIGINT NOT NULL,"
     " PRIMARY KEY (kills, points));"
     "CREATE TABLE kill_counts (kills INTEGER PRIMARY KEY, n BIGINT NOT NULL);"
     "INSERT INTO score_counts (kills, points, n)"
     " SELECT kills, points, COUNT(*) FROM entries GROUP BY kills, points;"
     "INSERT INTO kill_counts (kills, n) SELECT kills, COUNT(*) FROM entries GROUP BY kills;"
     "DROP INDEX entries_rank;"
     "CREATE UNIQUE INDEX entries_order ON entries (kills, points, entered) INCLUDE (id)"},
};

}  // namespace board
