// For tests of the database shared by processes: one query run by `quovant
// sql` in a process of its own, with its own connection to the file.
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qv::data::testing {

// The rows the query gave, tab-separated, one a line, without the header
// line; "failed: " and the error when the process failed. Needs the built
// `quovant` (QUOVANT_BINARY_DIR).
inline QString sqlInAnotherProcess(const QString &database, const QString &query)
{
    QProcess sql;
    sql.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"),
              {QStringLiteral("sql"), QStringLiteral("--db"), database, query});
    if (!sql.waitForFinished(60000) || sql.exitStatus() != QProcess::NormalExit || sql.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(sql.readAllStandardError());
    return QString::fromUtf8(sql.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), 1);
}

} // namespace qv::data::testing
