// "quovant sql": runs one query of the suite's dialect and prints the rows.
#pragma once
#include <QStringList>

// Arguments after "sql": [--app KEY] [--db PATH] "QUERY". Prints a header
// line and one line per row, tab-separated, NULL for a database null; on
// failure prints the error text to stderr and returns non-zero.
int runSqlCommand(const QStringList &args);
