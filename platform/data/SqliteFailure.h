// What a person is told when SQLite cannot read or write a database file:
// a Spanish sentence naming the cause (a full disk, a file, folder or disk
// that cannot be written, a file that cannot be opened or is no database),
// SQLite's own text after it in parentheses for whoever looks into it; and
// the cause of a failure of the statement itself.
#pragma once
#include <QString>

struct sqlite3;

namespace qv::data {

// The failure `rc` of `db` on the database file `path`; `writing` when the
// statement would have written (the sentence then says nothing was stored).
// A full disk, and a read or write the system refused, name the disk of the
// file the file layer saw refused (SqliteFileWatch.h, what it noted since
// the statement began): the database's, or the folder of SQLite's temporary
// files (SqliteTempFolder.h). Empty for failures of the statement itself
// (syntax, constraints, a trigger's RAISE), which statementFailureCause
// tells.
QString describeFileFailure(sqlite3 *db, int rc, const QString &path, bool writing);
// The same sentence without SQLite's text: the cause a screen adds to its
// own message.
QString fileFailureCause(sqlite3 *db, int rc, const QString &path, bool writing);
// The cause of a failure of the statement itself, for one that is no
// failure of the file: a constraint or SQLite's lack of memory in Spanish,
// a trigger's RAISE text as the trigger wrote it, else SQLite's own text.
QString statementFailureCause(sqlite3 *db, int rc);
// Whether the failure `rc` is the machine's, not the statement's: a full
// disk, an I/O error (a read the disk refused too, which SQLite reports as
// damage), no memory, a file still busy after its wait. A statement the
// database refuses for what it says (its syntax, a missing table or
// column), a damaged file and one that is no database are not.
bool stoppedByTheMachine(sqlite3 *db, int rc);

} // namespace qv::data
