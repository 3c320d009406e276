// The process's own lock on a database file it has open: exactly SQLite's
// shared range and the -shm's dead-man byte, read-locked from descriptors
// of its own, so that no other process deletes the log or truncates the
// -shm under it even after a descriptor of the file closed elsewhere in the
// process; it stops no write or checkpoint of any process, and gives way to
// what needs SQLite's exclusive lock. A file replaced under its name while
// open takes no write.
#include "DataTestSupport.h"
#include "FileLocks.h"

#include "data/LogHold.h"
#include "data/SqliteConnection.h"
#include "data/testing/OtherProcess.h"
#include "system/UserNotice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

namespace qv::data::test {
namespace {

using qv::data::testing::sqlInAnotherProcess;

QString childProgram() { return QStringLiteral(QUOVANT_BINARY_DIR "/bin/data_lock_child"); }

// SQLite text run as it is by a connection in another process: its rows,
// cells tab-separated, or "failed: " and the error.
QString rawSqlInAnotherProcess(const QString &database, const QString &sql)
{
    QProcess child;
    child.start(childProgram(), {QStringLiteral("run"), database, sql});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(child.readAllStandardError());
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

QString single(SqliteConnection &db, const QString &sql)
{
    std::shared_ptr<ClientRecordset> rows;
    if (!db.run(sql, {}, {}, &rows))
        return QStringLiteral("failed: ") + db.lastError();
    QStringList cells;
    for (int c = 0; rows && rows->recordCount() > 0 && c < rows->fieldCount(); ++c)
        cells << rows->value(c).toText();
    return cells.join(QLatin1Char('\t'));
}

bool logIsThere(const QString &database)
{
    return QFileInfo::exists(database + QStringLiteral("-wal")) && QFileInfo::exists(database + QStringLiteral("-shm"));
}

class ProcessLock : public DemoDatabase
{
protected:
    QString shm() const { return m_path + QStringLiteral("-shm"); }
};

TEST_F(ProcessLock, ReadLocksTheSharedRangeAndTheDeadManByteOnlyWhileAConnectionIsOpen)
{
    auto first = std::make_unique<SqliteConnection>();
    ASSERT_TRUE(first->open(m_path)) << first->lastError().toStdString();
    auto second = std::make_unique<SqliteConnection>();
    ASSERT_TRUE(second->open(m_path)) << second->lastError().toStdString();

    // One lock a file for the process, never the pending or reserved byte
    // (1073741824, 1073741825) nor the log's own locks on -shm bytes 120-127.
    const QList<FileLock> onFile = ofdLocksOn(m_path), onShm = ofdLocksOn(shm());
    ASSERT_EQ(onFile.size(), 1);
    EXPECT_EQ(onFile[0].access, QStringLiteral("READ"));
    EXPECT_EQ(onFile[0].start + QLatin1Char('-') + onFile[0].end, QStringLiteral("1073741826-1073742335"));
    ASSERT_EQ(onShm.size(), 1);
    EXPECT_EQ(onShm[0].access, QStringLiteral("READ"));
    EXPECT_EQ(onShm[0].start + QLatin1Char('-') + onShm[0].end, QStringLiteral("128-128"));
    // From descriptors read-only and closed on exec: a child process (the
    // word processor) never keeps the lock alive.
    for (const QString &file : {m_path, shm()}) {
        const QList<LockingDescriptor> fds = lockingDescriptorsOf(file);
        ASSERT_EQ(fds.size(), 1) << file.toStdString();
        EXPECT_EQ(fds[0].flags & O_ACCMODE, O_RDONLY) << file.toStdString();
        EXPECT_NE(fds[0].flags & O_CLOEXEC, 0) << file.toStdString();
    }

    // Kept until the last connection closes, which then checkpoints and
    // removes the log as SQLite does.
    first.reset();
    EXPECT_EQ(ofdLocksOn(m_path).size(), 1);
    EXPECT_EQ(ofdLocksOn(shm()).size(), 1);
    ASSERT_TRUE(second->exec(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (9001, 'Última')")));
    second.reset();
    EXPECT_FALSE(logIsThere(m_path));
    EXPECT_TRUE(ofdLocksOn(m_path).isEmpty());
    EXPECT_TRUE(lockingDescriptorsOf(m_path).isEmpty());
    EXPECT_EQ(rawSqlInAnotherProcess(m_path, QStringLiteral("SELECT Gerencia FROM Gerencias WHERE GerenciaId = 9001")),
              QStringLiteral("Última"));
}

// Writes and every kind of checkpoint, here and in another process, while
// the lock is held; the other process's close leaves the log to this one.
TEST_F(ProcessLock, StopsNoWriteNorCheckpointOfEitherProcess)
{
    SqliteConnection db;
    ASSERT_TRUE(db.open(m_path)) << db.lastError().toStdString();
    int id = 9100;
    for (const char *mode : {"PASSIVE", "FULL", "RESTART", "TRUNCATE"}) {
        SCOPED_TRACE(mode);
        const QString checkpoint = QStringLiteral("PRAGMA wal_checkpoint(%1)").arg(QLatin1String(mode));
        const QString insert = QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (%1, '%2')");
        ASSERT_TRUE(db.exec(insert.arg(++id).arg(QLatin1String(mode)))) << db.lastError().toStdString();
        EXPECT_TRUE(single(db, checkpoint).startsWith(QStringLiteral("0\t"))) << "busy: " << single(db, checkpoint).toStdString();
        EXPECT_TRUE(rawSqlInAnotherProcess(m_path, insert.arg(++id).arg(QLatin1String(mode)) + QStringLiteral("; ") + checkpoint)
                        .startsWith(QStringLiteral("0\t")));
        EXPECT_TRUE(logIsThere(m_path)) << "the other process's close removed the log";
        EXPECT_EQ(single(db, QStringLiteral("SELECT COUNT(*) FROM Gerencias WHERE GerenciaId > 9100")), QString::number(id - 9100));
    }
    db.close();
    EXPECT_FALSE(logIsThere(m_path));
    EXPECT_EQ(rawSqlInAnotherProcess(m_path, QStringLiteral("SELECT COUNT(*) FROM Gerencias WHERE GerenciaId > 9100")), QStringLiteral("8"));
    EXPECT_EQ(rawSqlInAnotherProcess(m_path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// A journal mode out of WAL and exclusive locking mode need SQLite's
// exclusive lock on the file: the connection alone on it gets them, and the
// lock comes back with WAL mode.
TEST_F(ProcessLock, GivesWayToWhatNeedsTheExclusiveLock)
{
    SqliteConnection db;
    ASSERT_TRUE(db.open(m_path)) << db.lastError().toStdString();
    ASSERT_EQ(ofdLocksOn(m_path).size(), 1);

    EXPECT_EQ(single(db, QStringLiteral("PRAGMA journal_mode = DELETE")), QStringLiteral("delete"));
    EXPECT_FALSE(logIsThere(m_path));
    EXPECT_TRUE(ofdLocksOn(m_path).isEmpty());
    // No log is no lost log: writes go on.
    EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (9201, 'Sin Registro')"))) << db.lastError().toStdString();

    EXPECT_EQ(single(db, QStringLiteral("/* back */ pragma main.JOURNAL_MODE('wal')")), QStringLiteral("wal"));
    EXPECT_TRUE(logIsThere(m_path));
    EXPECT_EQ(ofdLocksOn(m_path).size(), 1) << "taken again with the new log";
    EXPECT_EQ(ofdLocksOn(shm()).size(), 1);
    EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (9202, 'Con Registro')"))) << db.lastError().toStdString();

    EXPECT_EQ(single(db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")), QStringLiteral("exclusive"));
    EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (9203, 'Exclusiva')"))) << db.lastError().toStdString();
    EXPECT_TRUE(ofdLocksOn(m_path).isEmpty());

    db.close();
    EXPECT_EQ(rawSqlInAnotherProcess(m_path, QStringLiteral("SELECT COUNT(*) FROM Gerencias WHERE GerenciaId BETWEEN 9201 AND 9203")),
              QStringLiteral("3"));
    EXPECT_EQ(rawSqlInAnotherProcess(m_path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// A writer in a process of its own closes a descriptor of the file and of
// its -shm, dropping SQLite's locks; another process then opens, reads and
// closes the file. Without the process's own lock that process truncated
// the -shm the writer has mapped (the writer died of SIGBUS) and deleted the
// log under it, with the writes that had returned true.
TEST_F(ProcessLock, AWriterWhoseLocksWereDroppedKeepsEverySaveItReported)
{
    m_proc.reset();
    const QString stop = m_dir.filePath(QStringLiteral("stop"));
    QProcess writer;
    writer.start(childProgram(), {QStringLiteral("write"), m_path, QStringLiteral("10001"), QStringLiteral("20"), stop});
    ASSERT_TRUE(writer.waitForStarted());
    QStringList lines;
    QString pending;
    // Reads the writer's lines until `done` says enough or it ends.
    auto readUntil = [&](const std::function<bool()> &done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 30000 && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(200);
            pending += QString::fromUtf8(writer.readAllStandardOutput());
            const qsizetype end = pending.lastIndexOf(QLatin1Char('\n'));
            if (end >= 0) {
                lines << pending.left(end).split(QLatin1Char('\n'));
                pending.remove(0, end + 1);
            }
        }
        return done();
    };
    ASSERT_TRUE(readUntil([&] { return lines.contains(QStringLiteral("dropped")); })) << lines.join(QLatin1Char(' ')).toStdString();

    EXPECT_EQ(sqlInAnotherProcess(m_path, QStringLiteral("Select Count(*) From Gerencias Where GerenciaId = 10001")), QStringLiteral("1"));
    EXPECT_TRUE(logIsThere(m_path)) << "the other process's close removed the log the writer uses";
    const qsizetype seen = lines.size();
    EXPECT_TRUE(readUntil([&] { return lines.size() >= seen + 20; })) << "the writer stopped writing";

    QFile(stop).open(QIODevice::WriteOnly);
    if (writer.state() != QProcess::NotRunning)
        ASSERT_TRUE(writer.waitForFinished(30000));
    lines << (pending + QString::fromUtf8(writer.readAllStandardOutput())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit) << "the writer died of signal " << writer.exitCode();
    EXPECT_EQ(writer.exitCode(), 0);

    QStringList reported;
    for (const QString &line : std::as_const(lines)) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("error"))) << line.toStdString();
        if (line != QLatin1String("dropped"))
            reported << line;
    }
    ASSERT_GE(reported.size(), 40);
    EXPECT_EQ(sqlInAnotherProcess(m_path, QStringLiteral("Select GerenciaId From Gerencias Where GerenciaId > 10000 Order By 1")),
              reported.join(QLatin1Char('\n')));
    EXPECT_EQ(sqlInAnotherProcess(m_path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// A connection kept to the process's exit (a static, as a benchmark kept
// its data access) whose file and log went meanwhile closes after the
// application object and Qt's statics are gone: it says nothing, touches no
// freed memory, and the process ends well. Under valgrind where it is installed
// (the sanitizer build checks the child itself).
TEST_F(ProcessLock, AConnectionClosedAfterTheApplicationIsGoneClosesSilently)
{
    m_proc.reset();
    QString program = childProgram();
    QStringList args{QStringLiteral("late"), m_path};
#ifndef __SANITIZE_ADDRESS__
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (!valgrind.isEmpty()) {
        args = QStringList{QStringLiteral("-q"), QStringLiteral("--error-exitcode=99"), program} + args;
        program = valgrind;
    }
#endif
    QProcess child;
    child.start(program, args);
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(errors, QString());
    EXPECT_TRUE(child.readAllStandardOutput().endsWith(" filas\n"));
}

class MovedFile : public ProcessLock
{
protected:
    void SetUp() override
    {
        ProcessLock::SetUp();
        sys::setUserNoticeSink([this](const QString &text) { m_told << text; });
    }
    void TearDown() override
    {
        sys::setUserNoticeSink({});
        ProcessLock::TearDown();
    }
    QStringList m_told;
};

// A backup put back with `mv` while the file is open: the log the open
// connections share with it by name gets nothing more from them, and
// whoever opens the file that replaced it reads it whole.
TEST_F(MovedFile, AReplacedFileTakesNoWriteAndKeepsItsRows)
{
    m_proc.reset();
    const QString backup = m_dir.filePath(QStringLiteral("backup.sqlite"));
    ASSERT_TRUE(QFile::copy(demoDatabase(), backup));
    QFile(backup).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_EQ(rawSqlInAnotherProcess(backup, QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (9301, 'Respaldo')")),
              QString());

    SqliteConnection writer, inTransaction;
    ASSERT_TRUE(writer.open(m_path)) << writer.lastError().toStdString();
    ASSERT_TRUE(inTransaction.open(m_path)) << inTransaction.lastError().toStdString();
    ASSERT_TRUE(writer.exec(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (9302, 'Antes')")));
    ASSERT_EQ(single(writer, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")), QStringLiteral("0\t0\t0"));
    ASSERT_TRUE(inTransaction.exec(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(inTransaction.exec(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (9303, 'En Curso')")));

    ASSERT_EQ(std::rename(QFile::encodeName(backup).constData(), QFile::encodeName(m_path).constData()), 0);

    EXPECT_FALSE(writer.exec(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (9304, 'Después')")));
    EXPECT_EQ(writer.lastError(), LogHold::lostMessage());
    EXPECT_FALSE(inTransaction.exec(QStringLiteral("COMMIT")));
    EXPECT_EQ(inTransaction.lastError(), LogHold::lostMessage());
    EXPECT_FALSE(inTransaction.inTransaction()) << "the commit became a rollback";
    EXPECT_EQ(m_told, QStringList{LogHold::lostMessage()}) << "told once";
    // Reading goes on.
    EXPECT_EQ(single(writer, QStringLiteral("SELECT COUNT(*) FROM Gerencias WHERE GerenciaId = 9302")), QStringLiteral("1"));

    const QString rows = QStringLiteral("SELECT GerenciaId FROM Gerencias WHERE GerenciaId > 9300 ORDER BY 1");
    EXPECT_EQ(rawSqlInAnotherProcess(m_path, rows), QStringLiteral("9301")) << "while the old file is still open";
    writer.close();
    inTransaction.close();
    EXPECT_EQ(rawSqlInAnotherProcess(m_path, rows), QStringLiteral("9301"));
    EXPECT_EQ(rawSqlInAnotherProcess(m_path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // The file now under the name takes writes again.
    SqliteConnection fresh;
    ASSERT_TRUE(fresh.open(m_path)) << fresh.lastError().toStdString();
    EXPECT_TRUE(fresh.exec(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (9305, 'Nueva')"))) << fresh.lastError().toStdString();
}

} // namespace
} // namespace qv::data::test
