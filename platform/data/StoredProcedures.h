// The stored procedures of the suite, defined as data in
// quovant-procedures.sql (db/procedures.sql, copied beside the library):
// each begins with a line "-- @procedure Name(Param1, Param2, ...)" and its
// body, in SQLite text with :Param for the values, runs to the next one. A
// name may stand twice with different parameter counts.
#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv::data {

struct StoredProcedure
{
    QString name;
    QStringList parameters;
    QString body;
};

class StoredProcedures
{
public:
    // Reads a definition file; false with `error` on a malformed header.
    bool load(const QString &path, QString *error);
    bool parse(const QString &text, QString *error);

    // All definitions of `name` (case-insensitive), possibly none.
    QList<StoredProcedure> find(const QString &name) const;
    // Every definition, by name.
    QList<StoredProcedure> all() const;

    // The definitions beside this library, loaded once per process.
    static const StoredProcedures &installed(QString *error);
    static QString installedPath();

private:
    QHash<QString, QList<StoredProcedure>> m_byName; // lower-case name
};

} // namespace qv::data
