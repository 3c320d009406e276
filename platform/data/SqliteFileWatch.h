// Which of SQLite's files the system refused a read or a write of: the
// database's own (the file, its -wal and journal) or one of its temporary
// files (a sort or a result spilled out of memory, a statement's journal).
// SQLite itself tells neither: a read the disk failed comes back as a damaged
// database, a full disk is the same error for both disks, and a spill's file
// is gone by the time the failure is told.
#pragma once

namespace qv::data {

// Where a file of SQLite's lies.
enum class SqliteFileKind { Database, Temporary };

struct SqliteFileTrouble
{
    enum Operation { None, Open, Read, Write };
    Operation operation = None;
    SqliteFileKind kind = SqliteFileKind::Database;
    int errorNumber = 0; // errno as the system gave it; 0 when it gave none
};

// Puts a file layer of our own between SQLite and the system's (the default
// one, wrapped as the process's default): it notes the first file operation
// the system refused. Only the first call does anything; it must come before
// the process's first connection opens (SqliteConnection::open calls it).
void watchSqliteFiles();

// The notes are the calling thread's: a connection serves one thread at a
// time, so what a statement meets is noted on the thread that steps it.
// Forgets what was noted, before a statement runs.
void forgetSqliteFileTrouble();
// The first operation refused since then; operation None when there was none.
SqliteFileTrouble sqliteFileTrouble();

} // namespace qv::data
