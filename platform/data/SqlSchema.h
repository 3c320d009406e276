// What the translator knows of a database's tables: the kind of value each
// column holds, from its declared type. Where both sides of a comparison
// are known to be of one kind, SQLite compares them itself as the server
// would, without a function called for every row.
#pragma once
#include <QHash>
#include <QList>
#include <QString>

struct sqlite3;

namespace qv::data {

enum class ValueKind : quint8 {
    Unknown,
    Null,    // the literal Null: of any kind
    Integer,
    Real,
    Text,    // compared under the QV collation
    Date,    // text in the stored date form, yyyy-mm-dd[ hh:mm:ss]
};

struct SchemaColumn
{
    QString name;
    ValueKind kind = ValueKind::Unknown;
};

class SqlSchema
{
public:
    // The tables and views of the open database `db`; empty when they
    // cannot be read.
    static SqlSchema read(sqlite3 *db);
    void addTable(const QString &name, const QList<SchemaColumn> &columns);

    bool isEmpty() const { return m_tables.isEmpty(); }
    // The columns of `table` (any case) in order; null when it is unknown.
    const QList<SchemaColumn> *columns(const QString &table) const;
    // The kind a declared column type gives ("Integer", "DateTimeText", ...).
    static ValueKind kindOfDeclared(const QString &declared);

private:
    QHash<QString, QList<SchemaColumn>> m_tables; // by lower-case name
};

} // namespace qv::data
