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
};

}  // namespace board
