// The SQL-Server behaviour the translated queries rely on, registered on a
// SQLite connection: the QV collation (case-insensitive, accent-sensitive,
// trailing blanks ignored), LIKE with the same rule, and the qv_* functions
// the rewriter emits.
#pragma once

struct sqlite3;

namespace qv::data {

// False when SQLite refuses a registration.
bool registerSqlFunctions(sqlite3 *db);

// Compares two UTF-8 texts the way the QV collation does (<0, 0, >0).
int compareText(const char *a, int lengthA, const char *b, int lengthB);

} // namespace qv::data
