// Which database file an application key reaches: $QUOVANT_DB (the host's
// --db) first, then the user's map of keys to files in the settings store,
// then the demo database built beside the program.
#pragma once
#include <QString>

namespace qv::data {

// Settings-store section of the map: one key per application key ("QVS",
// the host's application name), the value a database file.
QString databaseMapSection();

// The file for `appKey`; never empty (the demo database path as last resort).
QString databasePath(const QString &appKey);

// quovant-demo.sqlite beside the program or beside this library.
QString demoDatabasePath();

} // namespace qv::data
