// The SQL-Server behaviour the translated queries rely on, registered on a
// SQLite connection: the QV collation and LIKE (SqlCollation.h) and the qv_*
// functions the rewriter emits.
#pragma once

struct sqlite3;

namespace qv::data {

// False when SQLite refuses a registration.
bool registerSqlFunctions(sqlite3 *db);

} // namespace qv::data
