/*
 * Starts the quovant program with a query, names the database to it through QUOVANT_DB and splits
 * its tab-separated output into column names and rows of texts, from which tests pick by column
 * name.
 */
#include "SqlRun.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace QvInformes::planning::test {

QStringList SqlRows::column(const QString &name) const
{
    const qsizetype at = columns.indexOf(name);
    QStringList values;
    // An unknown column or a short row gives an empty text, so the result has one entry per row
    // and its indexes match those of rows.
    for (const QStringList &r : rows)
        values << (at >= 0 && at < r.size() ? r.at(at) : QString());
    return values;
}

std::optional<SqlRows> runSql(const QString &database, const QString &sql)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUOVANT_DB"), database);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"), {QStringLiteral("sql"), sql});
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    SqlRows out;
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A successful run without output gives an empty SqlRows, which differs from the std::nullopt
    // of a failed run.
    if (lines.isEmpty())
        return out;
    out.columns = lines.takeFirst().split(QLatin1Char('\t'));
    for (const QString &l : lines)
        out.rows << l.split(QLatin1Char('\t'));
    return out;
}

QString demoDatabase() { return QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite"); }

QString fixtureDatabase(const char *name)
{
    return QStringLiteral(QUOVANT_BINARY_DIR "/reports/planning/tests/") + QLatin1String(name) + QStringLiteral(".sqlite");
}

} // namespace QvInformes::planning::test
