// libFuzzer target over translated SQL run on a small in-memory database:
// any text the T-SQL translation accepts is run against tables holding the
// kinds of value the suite stores (texts with accents and trailing blanks,
// dates as text, numbers, nulls), so the SQL-Server functions, the QV
// collation and LIKE meet whatever the rewriter makes of the input, without
// and with the tables' kinds told. A run that fails must say why; every
// value of a result must read back.
#include "data/SqliteConnection.h"
#include "data/SqlTranslator.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

const char *const kSchema = R"(
Create Table Entidades (EntidadId Integer Primary Key, Entidad Text Collate QV, Alta DateTimeText);
Insert Into Entidades Values (1, 'Banco Central', '2009-01-15'), (2, 'Caja Ñandú  ', '2010-06-30 14:05:00'),
  (3, Null, Null), (4, '12', '2011-12-28'), (5, '', 'no es fecha');
Create Table Observaciones (ObservacionId Integer Primary Key, EntidadId Integer, AuditoriaId Text Collate QV,
  Descripcion Text Collate QV, Fecha DateTimeText, Importe Real, RiesgoId Integer, Estado Text Collate QV);
Insert Into Observaciones Values
  (1, 1, '2009001', 'Conciliación pendiente', '2009-06-15', 1500.5, 1, 'Abierta'),
  (2, 1, '2009001', 'CONCILIACION pendiente ', '2009-10-31 23:59:59', 0, 2, 'Cerrada'),
  (3, 2, 'BCRA-2009', 'Falta [firma] 100%', '1900-01-01', -3, Null, Null),
  (4, 4, '2010002', Null, '2010-02-29', Null, 0, 'abierta'),
  (5, Null, '', '''comillas''', Null, 1e300, 3, '');
)";

// Ends a statement that runs too long (a join of every table with itself).
int progress(void *counter)
{
    return ++*static_cast<int *>(counter) > 20000;
}

[[noreturn]] void failed(const char *what, const QString &text, const QString &detail)
{
    fprintf(stderr, "%s: %s\n%s\n", what, qPrintable(detail), qPrintable(text.left(2000)));
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qv::data::Translation t = qv::data::translateSql(text);
    if (!t.ok)
        return 0;

    qv::data::SqliteConnection db;
    if (!db.open(QStringLiteral(":memory:"), true) || !db.exec(QString::fromUtf8(kSchema)))
        failed("the fuzz database cannot be made", text, db.lastError());
    sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, 1 << 20);
    int steps = 0;
    sqlite3_progress_handler(db.handle(), 100, progress, &steps);

    // The same text with the tables' kinds known: SQLite's own comparisons
    // and date arithmetic where both sides' kinds are told.
    const qv::data::Translation typed = qv::data::translateSql(text, &db.schema());
    if (!typed.ok)
        failed("refused once the schema is known", text, typed.error);
    for (const QString &sql : {t.sql, typed.sql}) {
        steps = 0;
        std::shared_ptr<qv::data::ClientRecordset> rows;
        if (!db.run(sql, {}, {}, &rows)) {
            if (db.lastError().isEmpty())
                failed("failed without a reason", text, sql);
            continue;
        }
        if (!rows)
            continue;
        for (rows->moveFirst(); !rows->isEOF(); rows->moveNext())
            for (int i = 0; i < rows->fieldCount(); ++i)
                (void)rows->value(i).toText();
    }
    return 0;
}
