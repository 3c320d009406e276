// The fuzz database, the runs of the two translations and their comparison.
#include "TranslationComparison.h"

#include "data/SqlTranslator.h"
#include "data/SqliteConnection.h"

#include <algorithm>
#include <sqlite3.h>

namespace qv::fuzz {
namespace {

// A date column holds dates in the stored form, as every writer of the
// suite stores them (the server's datetime columns hold nothing else); a
// text that only looks like a date, or is none, stands in a text column,
// where the server's conversions meet it.
const char *const kSchema = R"(
Create Table Entidades (EntidadId Integer Primary Key, Entidad Text Collate QV, Alta DateTimeText,
  AltaEscrita Text Collate QV);
Insert Into Entidades Values (1, 'Banco Central', '2009-01-15', '2009-01-15'),
  (2, 'Caja Ñandú  ', '2010-06-30 14:05:00', '30/06/2010'), (3, Null, Null, Null), (4, '12', '2011-12-28', '2010-02-29'),
  (5, '', '2012-02-29', 'no es fecha');
Create Table Observaciones (ObservacionId Integer Primary Key, EntidadId Integer, AuditoriaId Text Collate QV,
  Descripcion Text Collate QV, Fecha DateTimeText, Importe Real, RiesgoId Integer, Estado Text Collate QV);
Insert Into Observaciones Values
  (1, 1, '2009001', 'Conciliación pendiente', '2009-06-15', 1500.5, 1, 'Abierta'),
  (2, 1, '2009001', 'CONCILIACION pendiente ', '2009-10-31 23:59:59', 0, 2, 'Cerrada'),
  (3, 2, 'BCRA-2009', 'Falta [firma] 100%', '1900-01-01', -3, Null, Null),
  (4, 4, '2010002', Null, '2010-02-28', Null, 0, 'abierta'),
  (5, Null, '', '''comillas''', Null, 1e300, 3, '');
)";

// Ends a statement that runs too long (a join of every table with itself).
int progress(void *counter)
{
    // A result other than zero makes SQLite break off the statement. The handler is called about
    // every 100 virtual machine instructions, so the 20001st call, after some two million of them,
    // ends the run.
    return ++*static_cast<int *>(counter) > 20000;
}

bool openFuzzDatabase(qv::data::SqliteConnection &db, QString *error)
{
    // The schema is only run once the database is open, so the error kept belongs to whichever of
    // the two steps failed first.
    if (!db.open(QStringLiteral(":memory:"), true) || !db.exec(QString::fromUtf8(kSchema))) {
        *error = db.lastError();
        return false;
    }
    // No text, blob or row may pass 1 MiB (1,048,576 bytes): a statement that builds a larger
    // value fails with an error instead of eating the fuzzer's memory.
    sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, 1 << 20);
    return true;
}

// The schema of the fuzz database, read once.
const qv::data::SqlSchema &fuzzSchema()
{
    static qv::data::SqliteConnection db;
    // The initialiser runs once, on the first call, and fills the static connection declared above
    // it. That connection serves only for its schema; the statements run on databases of their
    // own.
    static const bool opened = [] {
        QString error;
        return openFuzzDatabase(db, &error);
    }();
    static const qv::data::SqlSchema empty;
    return opened ? db.schema() : empty;
}

QString described(const RunResult &r)
{
    if (r.failed)
        return QStringLiteral("error: ") + r.error;
    return QStringLiteral("%1 rows: ").arg(r.rows.size()) + r.rows.mid(0, 5).join(QStringLiteral(" | "));
}

} // namespace

RunResult runOnFuzzDatabase(const QString &sql)
{
    RunResult result;
    qv::data::SqliteConnection db;
    if (!openFuzzDatabase(db, &result.error)) {
        result.failed = true;
        result.error = QStringLiteral("the fuzz database cannot be made: ") + result.error;
        return result;
    }
    // The count starts at zero for each run, and the handler is set after the tables are made, so
    // only the statement under test uses up the allowance.
    int steps = 0;
    sqlite3_progress_handler(db.handle(), 100, progress, &steps);
    std::shared_ptr<qv::data::ClientRecordset> rows;
    if (!db.run(sql, {}, {}, &rows)) {
        result.failed = true;
        result.error = db.lastError();
        // The same bound as in progress(): a count past it tells a run that was stopped from one
        // SQLite refused by itself, whose error counts in the comparison.
        result.interrupted = steps > 20000;
        return result;
    }
    // A statement that gives no recordset has succeeded with no rows, and compares equal to a
    // query that found none.
    if (!rows)
        return result;
    // Every value must read back.
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext()) {
        QStringList values;
        for (int i = 0; i < rows->fieldCount(); ++i) {
            const qv::Variant v = rows->value(i);
            // Null gets a mark of its own so that it differs from an empty text, as in Entidad of
            // rows 3 and 5.
            values << (v.isNull() ? QStringLiteral("<Null>") : v.toText());
        }
        result.rows << values.join(QLatin1Char('\t'));
    }
    return result;
}

QString resultDifference(const RunResult &withoutSchema, const RunResult &withSchema, bool limited)
{
    // Must come before the test of failures: a stopped run is also marked failed, and one stopped
    // on one side only would otherwise count as a difference.
    if (withoutSchema.interrupted || withSchema.interrupted)
        return {};
    if (withoutSchema.failed && withSchema.failed)
        return {};
    // When just one side failed this is false, both comparisons below are passed over and the
    // difference is reported.
    bool same = withoutSchema.failed == withSchema.failed;
    if (same && limited) {
        same = withoutSchema.rows.size() == withSchema.rows.size();
    } else if (same) {
        // Sorted copies compare the rows as a multiset: order is ignored but repeats count, so x,
        // x, y differs from x, y, y.
        QStringList a = withoutSchema.rows, b = withSchema.rows;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        same = a == b;
    }
    if (same)
        return {};
    return QStringLiteral("without the schema %1\nwith the schema %2").arg(described(withoutSchema), described(withSchema));
}

QString translationDifference(const QString &text)
{
    const qv::data::Translation plain = qv::data::translateSql(text);
    if (!plain.ok)
        return {};
    const qv::data::Translation typed = qv::data::translateSql(text, &fuzzSchema());
    // The text was accepted without the schema, so a refusal here is itself a difference and is
    // reported without running anything.
    if (!typed.ok)
        return QStringLiteral("refused once the schema is known: ") + typed.error;
    const RunResult a = runOnFuzzDatabase(plain.sql);
    const RunResult b = runOnFuzzDatabase(typed.sql);
    // Checked before the comparison, which takes two failures as agreement and would let a missing
    // reason pass.
    for (const RunResult *r : {&a, &b})
        if (r->failed && r->error.isEmpty())
            return QStringLiteral("failed without a reason");
    const bool limited = plain.sql.contains(QLatin1String(" LIMIT "));
    const QString difference = resultDifference(a, b, limited);
    if (difference.isEmpty())
        return {};
    return difference + QStringLiteral("\nwithout the schema: %1\nwith the schema: %2").arg(plain.sql, typed.sql);
}

} // namespace qv::fuzz
