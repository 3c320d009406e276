// The two translations of one T-SQL text, without and with the database's
// schema, run on a small database holding the kinds of value the suite
// stores, and their results compared. The schema only lets the translator
// write SQLite's own comparisons where they give what the server's rules
// give: any difference in the rows is a fault of the translator.
#pragma once
#include <QString>
#include <QStringList>

namespace qv::fuzz {

// What one SQLite text gave on a fresh copy of the fuzz database.
struct RunResult
{
    bool failed = false;      // the database refused or stopped it
    bool interrupted = false; // stopped for running too long: no verdict
    QString error;
    QStringList rows; // each row's values as text, Null as "<Null>", in the order given
};

// Runs `sql` (SQLite text, as the translator writes it) on a database of
// its own made afresh, so that a statement that writes cannot change what
// the other translation reads.
RunResult runOnFuzzDatabase(const QString &sql);

// What differs between the results of the two translations; empty when
// they agree. Errors on both sides agree whatever their texts (each
// translation names what it met first). A run stopped for time gives no
// verdict. With `limited` (a Top n) only the number of rows counts, since
// which n rows come first may follow the plan; otherwise the rows are
// compared as a whole, in any order, for without an Order By the order is
// the plan's.
QString resultDifference(const RunResult &withoutSchema, const RunResult &withSchema, bool limited);

// Translates `text` both ways and compares their results: empty when the
// translator refuses it or both give the same; otherwise the difference,
// with both SQLite texts.
QString translationDifference(const QString &text);

} // namespace qv::fuzz
