// Where SQLite writes its temporary files (a sort or a result too large for
// memory, a statement's journal): the program's own temporary folder, so
// that a full disk there is told as that folder's. SQLite passes over a
// folder it cannot write without a word and takes the system's usual ones,
// so the folder is checked first.
#pragma once
#include <QString>

namespace qv::data {

// Names the program's temporary folder to SQLite when it can be written;
// only the first call does anything, and it must come before the process's
// first connection opens (SqliteConnection::open calls it).
void placeSqliteTempFiles();

// The folder SQLite's temporary files go to now: the one named, or where
// SQLite goes without it (SQLITE_TMPDIR, TMPDIR, /var/tmp, /usr/tmp, /tmp,
// the working folder: the first it can write).
QString sqliteTempFolder();

} // namespace qv::data
