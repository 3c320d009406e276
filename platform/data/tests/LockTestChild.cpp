// The other process of the data tests' lock cases: one connection to a
// database file in a process of its own.
//   data_lock_child run DB SQL
//       runs SQLite text as it is; prints the last statement's rows, cells
//       tab-separated, and exits 1 with the error on standard error.
//   data_lock_child write DB FIRST DROP_AFTER STOPFILE
//       inserts Gerencias rows FIRST, FIRST+1, ... one at a time until
//       STOPFILE exists, printing each id whose write returned true; after
//       DROP_AFTER of them it opens and closes a descriptor of the file and
//       of its -shm, as code reading them would, and prints "dropped".
//       Each refused write prints "error: " and the reason.
//   data_lock_child late DB
//       reads DB through a connection that lives to the process's exit, then
//       removes the file, its -wal and its -shm (as a temporary folder
//       removed at the end of main would): the connection finds its file
//       and its log gone only as it closes, after the application object and
//       Qt's own statics are gone.
#include "data/SqliteConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QThread>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace qv::data;

namespace {

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void openAndClose(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0)
        ::close(fd);
}

int run(const QString &path, const QString &sql)
{
    SqliteConnection db;
    std::shared_ptr<ClientRecordset> rows;
    if (!db.open(path) || !db.run(sql, {}, {}, &rows)) {
        std::fprintf(stderr, "%s\n", db.lastError().toUtf8().constData());
        return 1;
    }
    if (!rows)
        return 0;
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext()) {
        QStringList cells;
        for (int c = 0; c < rows->fieldCount(); ++c)
            cells << rows->value(c).toText();
        say(cells.join(QLatin1Char('\t')));
    }
    return 0;
}

int write(const QString &path, qint64 first, int dropAfter, const QString &stopFile)
{
    SqliteConnection db;
    if (!db.open(path)) {
        say(QStringLiteral("error: ") + db.lastError());
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    int written = 0;
    // Never past a minute, should the test that started it be gone.
    for (qint64 id = first; !QFile::exists(stopFile) && clock.elapsed() < 60000; ++id) {
        if (db.run(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (?, 'Escrita')"), {qv::Variant(id)}, {}, nullptr)) {
            say(QString::number(id));
            if (++written == dropAfter) {
                openAndClose(path);
                openAndClose(path + QStringLiteral("-shm"));
                say(QStringLiteral("dropped"));
            }
        } else {
            say(QStringLiteral("error: ") + db.lastError());
        }
        QThread::msleep(2);
    }
    return 0;
}

// Closed by the exit's destructors, after main has returned.
SqliteConnection &lateConnection()
{
    static SqliteConnection db;
    return db;
}

int late(const QString &path)
{
    SqliteConnection &db = lateConnection();
    std::shared_ptr<ClientRecordset> rows;
    if (!db.open(path) || !db.run(QStringLiteral("SELECT COUNT(*) FROM Gerencias"), {}, {}, &rows) || !rows) {
        std::fprintf(stderr, "%s\n", db.lastError().toUtf8().constData());
        return 1;
    }
    // Qt's regional data first used after the connection opened, as a
    // report's values use them: Qt frees it at exit before the connection.
    say(QStringLiteral("%1 filas").arg(QLocale().toString(rows->value(0).toInt())));
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("late"))
        return late(args[1]);
    if (args.size() == 3 && args[0] == QLatin1String("run"))
        return run(args[1], args[2]);
    if (args.size() == 5 && args[0] == QLatin1String("write"))
        return write(args[1], args[2].toLongLong(), args[3].toInt(), args[4]);
    std::fprintf(stderr, "uso: data_lock_child run DB SQL | write DB PRIMERO SOLTAR_TRAS ARCHIVO_FIN | late DB\n");
    return 2;
}
