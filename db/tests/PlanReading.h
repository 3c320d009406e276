// Reads SQLite's query plans as trees and finds what makes a query grow
// faster than its data: a table that grows with the data, or a subquery or
// view over one, read whole once for every row of an outer loop.
#pragma once
#include "data/SqliteConnection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qv::plans {

// Tables and views that grow with audits and observations; the code tables
// (states, risks, managements, plans) stay small and may be read whole.
bool growsWithData(const QString &table);

struct PlanLine
{
    qint64 id = 0;
    qint64 parent = 0;
    QString detail;
};

class QueryPlan
{
public:
    // The plan of each statement of `sqliteText` (SQLite text, values bound
    // by name), read on `db`; false with `error` when one does not prepare.
    bool read(qv::data::SqliteConnection &db, const QString &sqliteText, const QHash<QString, qv::Variant> &named,
              QString *error);

    // The loops that read a growing table, or a subquery over one, whole
    // once per row of an outer loop: a SCAN that is not the first loop of its
    // level, behind a loop that may give many rows (a growing table or
    // subquery not searched by a whole unique key), or a SCAN anywhere under
    // a correlated subquery. A SCAN behind constant rows, code tables or one
    // row found by its key runs a bounded number of times.
    QStringList perRowScans() const;
    // Every SCAN of a growing table (not of a subquery), wherever it stands.
    QStringList scansOfGrowingTables() const;
    // The plans' lines, indented by level, for failure messages.
    QString text() const;

private:
    struct Index
    {
        QString table;
        bool unique = false;
        int columns = 0;
    };
    struct Statement
    {
        QString sql;
        QList<PlanLine> lines;
        QHash<int, int> readsSubquery; // loop line -> the MATERIALIZE or CO-ROUTINE line it reads
        QHash<int, int> scope;         // line -> the subquery line it lies in (-1: the statement)
    };
    void link(Statement &s) const;
    bool growingSource(const Statement &s, int line) const;
    bool growingTable(const Statement &s, int line) const;
    bool singleRow(const PlanLine &line) const;
    bool underCorrelated(const Statement &s, int line) const;
    QString scopeText(const Statement &s, int line) const;

    QList<Statement> m_statements;
    QHash<QString, Index> m_indexes;
    QSet<QString> m_tables; // tables and views of the schema
};

} // namespace qv::plans
