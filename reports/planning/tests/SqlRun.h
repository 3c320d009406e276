// Queries run through the program's own "quovant sql" against a database
// file: the rows as lists of texts, the failure as an empty optional.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace QvInformes::planning::test {

struct SqlRows
{
    QStringList columns;
    QList<QStringList> rows;
    // The values of one column, in row order.
    QStringList column(const QString &name) const;
};

std::optional<SqlRows> runSql(const QString &database, const QString &sql);

// The demo database and the fixtures built beside the tests.
QString demoDatabase();
QString fixtureDatabase(const char *name);

} // namespace QvInformes::planning::test
