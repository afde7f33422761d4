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
// hidden_runs holds the runs a moderator took off the board (one row while
// hidden); moderation_log every hide and unhide, with who, when and why.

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
