#pragma once
// The schema's versions, oldest first. A store applies each version it has
// not applied yet, and notes it in schema_migrations, in one transaction.
// The two lists hold the same tables in each database's own words.
//
// runs.hash is the SHA-256 of the recording's bytes; runs.game that of the
// rounds its replay credited, and entries.game that of one round: its name,
// result and the random generator's state when it began (submission.h
// says why), so the same game sent again with a comment added or presses
// that changed nothing taken out is a duplicate too. All three are unique:
// two board processes never store one round twice (entries of version 1
// have no entries.game). entries_name finds a name's best round: the board
// lists each name once.
//
// Version 3 makes a place a few index lookups instead of a count over the
// board. best holds each name's best round (the one the board lists);
// score_counts how many listed rounds have each kills and points (n) and
// how many rounds of that score were ever stored (stored), kill_counts how
// many listed rounds have each kills; entries.entered ranks the rounds of
// one score (0 the first stored, -1 the next, ...). A listed round's place
// is the sum of kill_counts above its kills, of score_counts above its
// points within its kills, the listed rounds of its score stored before
// it, and one. The board order is (kills, points, entered) descending on
// best, one index (best_order) that a page starts after by key and that an
// offset page walks alone (it holds the entry). The store keeps best and
// the counts in the transaction that adds the rounds.
//
// Version 4: hidden_runs holds the runs a moderator took off the board (one
// row while hidden); moderation_log every hide and unhide, with who, when
// and why. A hidden run's rounds are not in best nor in the counts.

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
     "ALTER TABLE entries ADD COLUMN game TEXT;"
     "CREATE UNIQUE INDEX entries_game ON entries (game);"
     "CREATE INDEX entries_name ON entries (name, kills DESC, points DESC, id)"},
    {3,
     "ALTER TABLE entries ADD COLUMN entered INTEGER NOT NULL DEFAULT 0;"
     "UPDATE entries SET entered = t.entered FROM"
     " (SELECT id, 1 - ROW_NUMBER() OVER (PARTITION BY kills, points ORDER BY id) AS entered"
     " FROM entries) AS t WHERE t.id = entries.id;"
     "CREATE TABLE best ("
     " name TEXT PRIMARY KEY,"
     " entry BIGINT NOT NULL UNIQUE REFERENCES entries(id),"
     " kills INTEGER NOT NULL,"
     " points INTEGER NOT NULL,"
     " entered BIGINT NOT NULL);"
     "INSERT INTO best (name, entry, kills, points, entered)"
     " SELECT name, id, kills, points, entered FROM (SELECT name, id, kills, points, entered,"
     " ROW_NUMBER() OVER (PARTITION BY name ORDER BY kills DESC, points DESC, id) AS r"
     " FROM entries) AS t WHERE r = 1;"
     "CREATE TABLE score_counts ("
     " kills INTEGER NOT NULL,"
     " points INTEGER NOT NULL,"
     " n BIGINT NOT NULL,"
     " stored BIGINT NOT NULL,"
     " PRIMARY KEY (kills, points));"
     "INSERT INTO score_counts (kills, points, n, stored)"
     " SELECT kills, points, 0, COUNT(*) FROM entries GROUP BY kills, points;"
     "UPDATE score_counts SET n = (SELECT COUNT(*) FROM best b"
     " WHERE b.kills = score_counts.kills AND b.points = score_counts.points);"
     "CREATE TABLE kill_counts (kills INTEGER PRIMARY KEY, n BIGINT NOT NULL);"
     "INSERT INTO kill_counts (kills, n) SELECT kills, COUNT(*) FROM best GROUP BY kills;"
     "DROP INDEX entries_rank;"
     "CREATE UNIQUE INDEX best_order ON best (kills, points, entered, entry)"},
    {4,
     "CREATE TABLE hidden_runs ("
     " run_id INTEGER PRIMARY KEY REFERENCES runs(id),"
     " reason TEXT NOT NULL,"
     " moderator TEXT NOT NULL,"
     " hidden_at TEXT NOT NULL);"
     "CREATE TABLE moderation_log ("
     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
     " run_id INTEGER NOT NULL REFERENCES runs(id),"
     " action TEXT NOT NULL,"
     " reason TEXT NOT NULL,"
     " moderator TEXT NOT NULL,"
     " at TEXT NOT NULL)"},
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
     "ALTER TABLE entries ADD COLUMN game TEXT;"
     "CREATE UNIQUE INDEX entries_game ON entries (game);"
     "CREATE INDEX entries_name ON entries (name, kills DESC, points DESC, id)"},
    {3,
     "ALTER TABLE entries ADD COLUMN entered BIGINT NOT NULL DEFAULT 0;"
     "UPDATE entries SET entered = t.entered FROM"
     " (SELECT id, 1 - ROW_NUMBER() OVER (PARTITION BY kills, points ORDER BY id) AS entered"
     " FROM entries) AS t WHERE t.id = entries.id;"
     "CREATE TABLE best ("
     " name TEXT PRIMARY KEY,"
     " entry BIGINT NOT NULL UNIQUE REFERENCES entries(id),"
     " kills INTEGER NOT NULL,"
     " points INTEGER NOT NULL,"
     " entered BIGINT NOT NULL);"
     "INSERT INTO best (name, entry, kills, points, entered)"
     " SELECT name, id, kills, points, entered FROM (SELECT name, id, kills, points, entered,"
     " ROW_NUMBER() OVER (PARTITION BY name ORDER BY kills DESC, points DESC, id) AS r"
     " FROM entries) AS t WHERE r = 1;"
     "CREATE TABLE score_counts ("
     " kills INTEGER NOT NULL,"
     " points INTEGER NOT NULL,"
     " n BIGINT NOT NULL,"
     " stored BIGINT NOT NULL,"
     " PRIMARY KEY (kills, points));"
     "INSERT INTO score_counts (kills, points, n, stored)"
     " SELECT kills, points, 0, COUNT(*) FROM entries GROUP BY kills, points;"
     "UPDATE score_counts SET n = (SELECT COUNT(*) FROM best b"
     " WHERE b.kills = score_counts.kills AND b.points = score_counts.points);"
     "CREATE TABLE kill_counts (kills INTEGER PRIMARY KEY, n BIGINT NOT NULL);"
     "INSERT INTO kill_counts (kills, n) SELECT kills, COUNT(*) FROM best GROUP BY kills;"
     "DROP INDEX entries_rank;"
     "CREATE UNIQUE INDEX best_order ON best (kills, points, entered) INCLUDE (entry)"},
    {4,
     "CREATE TABLE hidden_runs ("
     " run_id BIGINT PRIMARY KEY REFERENCES runs(id),"
     " reason TEXT NOT NULL,"
     " moderator TEXT NOT NULL,"
     " hidden_at TEXT NOT NULL);"
     "CREATE TABLE moderation_log ("
     " id BIGSERIAL PRIMARY KEY,"
     " run_id BIGINT NOT NULL REFERENCES runs(id),"
     " action TEXT NOT NULL,"
     " reason TEXT NOT NULL,"
     " moderator TEXT NOT NULL,"
     " at TEXT NOT NULL)"},
};

}  // namespace board
