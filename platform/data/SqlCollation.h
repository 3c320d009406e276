// How the suite's database compares text: without regard to case, with
// accents significant, trailing blanks ignored, ñ as a letter of its own
// after n. Registered on a connection as the collation QV and as LIKE.
#pragma once

struct sqlite3;

namespace qv::data {

// Compares two UTF-8 texts the way the QV collation does (<0, 0, >0).
int compareText(const char *a, int lengthA, const char *b, int lengthB);

// Registers the collation QV and LIKE (with [set] wildcards) on `db`.
bool registerCollation(sqlite3 *db);

} // namespace qv::data
