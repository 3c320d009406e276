// For tests of a screen's commands on rows that another process changed
// after the screen showed them: a statement run by another program (qvdb,
// which knows the data layer's collation and functions), and every row of
// every table read back, to show that a refused command changed nothing.
#pragma once
#include "data/SqliteConnection.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace QvSeguimiento::test {

// Runs `statement` on `database` in a process of its own; its output and
// errors when it fails, empty when it ran.
inline QString runInAnotherProcess(const QString &database, const QString &statement)
{
    QProcess qvdb;
    qvdb.setProcessChannelMode(QProcess::MergedChannels);
    qvdb.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/qvdb"), {QStringLiteral("check"), database, statement});
    if (!qvdb.waitForFinished(60000))
        return QStringLiteral("qvdb did not finish: ") + qvdb.errorString();
    const QString output = QString::fromLocal8Bit(qvdb.readAll());
    return qvdb.exitStatus() == QProcess::NormalExit && qvdb.exitCode() == 0 ? QString() : output;
}

// Each table of `database` with its row count and a digest of its rows,
// one line a table: equal before and after, nothing was written.
inline QString everyRow(const QString &database)
{
    qv::data::SqliteConnection db;
    if (!db.open(database))
        return QStringLiteral("<") + db.lastError() + QStringLiteral(">");
    const auto each = [&](const QString &sql, const std::function<void(sqlite3_stmt *)> &row) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                row(st);
        sqlite3_finalize(st);
    };
    QStringList tables;
    each(QStringLiteral("Select name From sqlite_master Where type = 'table' Order By name"), [&](sqlite3_stmt *st) {
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    });
    QStringList lines;
    for (const QString &table : tables) {
        QCryptographicHash digest(QCryptographicHash::Sha1);
        int rows = 0;
        each(QStringLiteral("Select * From \"%1\"").arg(table), [&](sqlite3_stmt *st) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(st, c));
                digest.addData(QByteArrayView(bytes, sqlite3_column_bytes(st, c)));
                digest.addData(QByteArrayView("\x1f", 1));
            }
            digest.addData(QByteArrayView("\x1e", 1));
        });
        lines << QStringLiteral("%1 %2 %3").arg(table).arg(rows).arg(QString::fromLatin1(digest.result().toHex().left(12)));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace QvSeguimiento::test
