// Reads the kinds of a database's columns from their declared types.
#include "data/SqlSchema.h"

#include <sqlite3.h>

namespace qv::data {

// Tests substrings in order and the first match wins, so DATETIME gives Date and NVARCHAR(20)
// falls through to Text. A type matching no test, such as BLOB or an empty one, gives Unknown.
ValueKind SqlSchema::kindOfDeclared(const QString &declared)
{
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME")))
        return ValueKind::Date;
    if (d.contains(QLatin1String("INT")) || d.contains(QLatin1String("BIT")))
        return ValueKind::Integer;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB"))
        || d.contains(QLatin1String("DEC")) || d.contains(QLatin1String("NUM")) || d.contains(QLatin1String("MONEY")))
        return ValueKind::Real;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CLOB")))
        return ValueKind::Text;
    return ValueKind::Unknown;
}

SqlSchema SqlSchema::read(sqlite3 *db)
{
    SqlSchema schema;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                           "WHERE m.type IN ('table', 'view') ORDER BY m.name, p.cid",
                           -1, &st, nullptr) != SQLITE_OK)
        return schema;
    QString table;
    QList<SchemaColumn> columns;
    auto text = [st](int i) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString t = text(0);
        if (t != table) {
            if (!table.isEmpty())
                schema.addTable(table, columns);
            table = t;
            columns.clear();
        }
        columns.append({text(1), kindOfDeclared(text(2))});
    }
    sqlite3_finalize(st);
    // The loop stores a table only when the next one begins, so the last is stored here.
    if (!table.isEmpty())
        schema.addTable(table, columns);
    return schema;
}

void SqlSchema::addTable(const QString &name, const QList<SchemaColumn> &columns)
{
    // Lower-case keys make lookups ignore case; adding a name again replaces its columns.
    m_tables.insert(name.toLower(), columns);
}

// The pointer refers into m_tables, so don't keep it across a later addTable. An unknown table
// gives nullptr.
const QList<SchemaColumn> *SqlSchema::columns(const QString &table) const
{
    const auto it = m_tables.constFind(table.toLower());
    return it == m_tables.constEnd() ? nullptr : &it.value();
}

} // namespace qv::data
