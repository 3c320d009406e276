// The failures of the database file a person meets, told in Spanish with
// their cause (SQLite says "database or disk is full", "unable to open
// database file", "attempt to write a readonly database"), and nothing
// stored. The disks are file systems of their own, mounted by `quovant sql`'s
// parent shell in a mount namespace of its own: a small tmpfs filled up, a
// tmpfs remounted read-only (chmod would not do: root writes anyway).
#include "DataTestSupport.h"

#include "data/SqlCollation.h"
#include "data/SqliteConnection.h"
#include "data/SqliteFileWatch.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace qv::data::test {
namespace {

constexpr int kNoMount = 99;

struct Failure
{
    const char *what;
    // Run by sh in a namespace of its own: $MNT an empty folder, $DB the
    // copy of the demo to put on it, $QUOVANT the program. Exits kNoMount
    // when the file system cannot be mounted.
    const char *setUp;
    const char *statement;
    const char *told; // in what `quovant sql` prints
    // What the file holds afterwards, read by `quovant sql` on the same
    // disk once the failure is over: "" when the disk can no longer be read.
    const char *afterwards;
};

// Shown to the person as the description of the failed call.
const Failure kFailures[] = {
    {"a full disk",
     "mount -t tmpfs -o size=1536k none \"$MNT\" || exit 99\n"
     "cp \"$DB\" \"$MNT/demo.sqlite\"\n"
     "dd if=/dev/zero of=\"$MNT/filler\" bs=64k 2>/dev/null\n"
     "truncate -s -256k \"$MNT/filler\"\n",
     "Insert Into Gerencias (GerenciaId, Gerencia) Values (9001, Space(1000000))",
     "el disco de la base de datos \"%1\" está lleno; no se grabó nada", "rm \"$MNT/filler\"\n"},
    {"a read-only disk",
     "mount -t tmpfs -o size=4m none \"$MNT\" || exit 99\n"
     "cp \"$DB\" \"$MNT/demo.sqlite\"\n"
     "mount -o remount,ro \"$MNT\" || exit 99\n",
     "Insert Into Gerencias (GerenciaId, Gerencia) Values (9001, 'Perdida')",
     "no se puede abrir la base de datos \"%1\": el disco donde está es de solo lectura; no se leyó ni se grabó nada", nullptr},
    {"a file in rollback mode on a read-only disk",
     "mount -t tmpfs -o size=4m none \"$MNT\" || exit 99\n"
     "cp \"$ROLLBACK\" \"$MNT/demo.sqlite\"\n"
     "mount -o remount,ro \"$MNT\" || exit 99\n",
     "Insert Into Gerencias (GerenciaId, Gerencia) Values (9001, 'Perdida')",
     "no se puede escribir en la base de datos \"%1\": el disco donde está es de solo lectura; no se grabó nada", ""},
};

class FileFailure : public DemoDatabase
{
protected:
    // The demo in rollback-journal mode: it can be read without its log.
    QString rollbackCopy()
    {
        const QString copy = m_dir.filePath(QStringLiteral("rollback.sqlite"));
        sqlite3 *db = nullptr;
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(m_path, copy));
        EXPECT_EQ(sqlite3_open(QFile::encodeName(copy).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return copy;
    }

    // The shell's output: each `quovant sql`'s standard error and output.
    QProcess::ExitStatus run(const QString &script, int *exitCode, QString *output)
    {
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUOVANT_CONFIG_DIR"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QUOVANT"), QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"));
        env.insert(QStringLiteral("MNT"), m_dir.filePath(QStringLiteral("mnt")));
        env.insert(QStringLiteral("DB"), m_path);
        env.insert(QStringLiteral("ROLLBACK"), rollbackCopy());
        env.remove(QStringLiteral("QUOVANT_DB"));
        shell.setProcessEnvironment(env);
        shell.setProcessChannelMode(QProcess::MergedChannels);
        QDir().mkpath(m_dir.filePath(QStringLiteral("mnt")));
        shell.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script});
        if (!shell.waitForFinished(120000))
            shell.kill();
        shell.waitForFinished();
        *exitCode = shell.error() == QProcess::FailedToStart ? kNoMount : shell.exitCode();
        *output = QString::fromUtf8(shell.readAll());
        return shell.exitStatus();
    }
};

TEST_F(FileFailure, IsToldInSpanishAndStoresNothing)
{
    m_proc.reset();
    int probed = 0;
    QString why;
    if (run(QStringLiteral("mount -t tmpfs -o size=64k none \"$MNT\" && mount -o remount,ro \"$MNT\" || exit 99"), &probed, &why) != QProcess::NormalExit || probed != 0)
        GTEST_SKIP() << "no file system of its own can be mounted here: " << why.toStdString();
    for (const Failure &f : kFailures) {
        SCOPED_TRACE(f.what);
        const QString onDisk = m_dir.filePath(QStringLiteral("mnt/demo.sqlite"));
        QString script = QString::fromUtf8(f.setUp)
                       + QStringLiteral("\"$QUOVANT\" sql --db \"$MNT/demo.sqlite\" \"%1\"\necho \"exit $?\"\n").arg(QString::fromUtf8(f.statement));
        if (f.afterwards) {
            script += QString::fromUtf8(f.afterwards)
                    + QStringLiteral("\"$QUOVANT\" sql --db \"$MNT/demo.sqlite\" \"Select Count(*) From Gerencias Where GerenciaId = 9001\"\n"
                                     "\"$QUOVANT\" sql --db \"$MNT/demo.sqlite\" \"PRAGMA integrity_check\"\n");
        }
        int exitCode = 0;
        QString output;
        ASSERT_EQ(run(script, &exitCode, &output), QProcess::NormalExit) << output.toStdString();
        EXPECT_NE(exitCode, kNoMount) << output.toStdString();
        EXPECT_EQ(exitCode, 0) << output.toStdString();
        const QString told = QStringLiteral("sql: ") + QString::fromUtf8(f.told).arg(onDisk);
        EXPECT_TRUE(output.contains(told)) << "wanted: " << told.toStdString() << "\ngot: " << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("exit 1\n"))) << output.toStdString();
        if (f.afterwards) {
            EXPECT_TRUE(output.contains(QStringLiteral("Count(*)\n0\n"), Qt::CaseInsensitive)) << "stored: " << output.toStdString();
            EXPECT_TRUE(output.endsWith(QStringLiteral("integrity_check\nok\n"))) << output.toStdString();
        }
    }
}

// Where no disk can be filled, a file held to its size by SQLite itself
// fails the same way. The cause a screen adds to its own message is the
// sentence alone, without SQLite's text; a failure of the statement itself
// has its own (StatementFailure).
TEST_F(FileFailure, AFileAtItsSizeLimitIsToldAsAFullDisk)
{
    m_proc.reset();
    SqliteConnection db;
    ASSERT_TRUE(db.open(m_path)) << db.lastError().toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA max_page_count = 1")));
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (9001, zeroblob(1000000))")));
    const QString full = QStringLiteral("el disco de la base de datos \"%1\" está lleno; no se grabó nada").arg(m_path);
    EXPECT_TRUE(db.lastError().startsWith(full)) << db.lastError().toStdString();
    EXPECT_EQ(db.lastCause(), full);
    EXPECT_TRUE(db.lastFailureStopped());
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) SELECT GerenciaId, Gerencia FROM "
                                        "Gerencias LIMIT 1")));
    EXPECT_TRUE(db.lastError().contains(QStringLiteral("UNIQUE"))) << db.lastError().toStdString();
    EXPECT_FALSE(db.lastFailureStopped());
    EXPECT_FALSE(db.lastCause().contains(QStringLiteral("lleno"))) << db.lastCause().toStdString();
    db.close();
    ASSERT_TRUE(db.open(m_path));
    std::shared_ptr<ClientRecordset> rows;
    ASSERT_TRUE(db.run(QStringLiteral("SELECT COUNT(*) FROM Gerencias WHERE GerenciaId = 9001"), {}, {}, &rows));
    EXPECT_EQ(rows->value(0).toInt(), 0);
    ASSERT_TRUE(db.run(QStringLiteral("PRAGMA integrity_check"), {}, {}, &rows));
    EXPECT_EQ(rows->value(0).toText(), QStringLiteral("ok"));
}

// The reads of one file failing as a failing disk fails them: the default
// file layer's own read call, swapped for one that refuses (EIO) the reads
// of files whose name holds `g_failingName` while it is set.
std::atomic<const char *> g_failingName{nullptr};
using Pread = ssize_t (*)(int, void *, size_t, off_t);
// The layer's "pread" and "pread64", whichever it was built with.
Pread g_systemPread[2] = {};
const char *const kPreadCalls[2] = {"pread", "pread64"};

bool failing(int fd)
{
    const char *name = g_failingName.load();
    char target[4096] = {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    return name && ::readlink(link.constData(), target, sizeof target - 1) > 0 && std::strstr(target, name);
}

template <int Call>
ssize_t failingPread(int fd, void *buffer, size_t count, off_t offset)
{
    if (failing(fd)) {
        errno = EIO;
        return -1;
    }
    return g_systemPread[Call](fd, buffer, count, offset);
}

// A read the disk refuses is the machine's failure, told as that disk's; it
// is the statement's alone: the next one reads, and a page the file itself
// has damaged is still told as damage, on the same connection.
TEST_F(FileFailure, AReadTheDiskRefusesIsToldAsTheDisksNotAsDamage)
{
    m_proc.reset();
    // A copy whose risk table's pages are overwritten, the rest whole.
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(m_path).constData(), &db), SQLITE_OK);
        registerCollation(db);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "Select pageno From dbstat Where name = 'Riesgos'", -1, &st, nullptr), SQLITE_OK);
        QList<qint64> pages;
        while (sqlite3_step(st) == SQLITE_ROW)
            pages << sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        QFile file(m_path);
        ASSERT_FALSE(pages.isEmpty());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        for (const qint64 page : pages) {
            ASSERT_TRUE(file.seek((page - 1) * 4096));
            ASSERT_EQ(file.write(QByteArray(4096, char(0xA5))), 4096);
        }
    }
    watchSqliteFiles();
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    const sqlite3_syscall_ptr failingCalls[2] = {reinterpret_cast<sqlite3_syscall_ptr>(failingPread<0>),
                                                 reinterpret_cast<sqlite3_syscall_ptr>(failingPread<1>)};
    for (int c = 0; c < 2; ++c) {
        g_systemPread[c] = reinterpret_cast<Pread>(vfs->xGetSystemCall(vfs, kPreadCalls[c]));
        if (g_systemPread[c]) {
            ASSERT_EQ(vfs->xSetSystemCall(vfs, kPreadCalls[c], failingCalls[c]), SQLITE_OK);
        }
    }
    const QByteArray name = QFile::encodeName(m_path);
    const QString unread = QStringLiteral("el disco de la base de datos \"%1\" no se pudo leer: error de entrada/salida").arg(m_path);
    SqliteConnection db;
    // The opening reads the file's header.
    g_failingName = name.constData();
    EXPECT_FALSE(db.open(m_path));
    EXPECT_EQ(db.lastCause(), unread) << db.lastError().toStdString();
    EXPECT_TRUE(db.lastFailureStopped());
    g_failingName = nullptr;
    // A statement's read, on a connection that read the file already.
    ASSERT_TRUE(db.open(m_path)) << db.lastError().toStdString();
    const QString rows = QStringLiteral("SELECT * FROM ObservacionesSeguimiento");
    g_failingName = name.constData();
    EXPECT_FALSE(db.exec(rows));
    g_failingName = nullptr;
    EXPECT_EQ(db.lastCause(), unread) << db.lastError().toStdString();
    EXPECT_TRUE(db.lastFailureStopped());
    EXPECT_TRUE(db.exec(rows)) << db.lastError().toStdString();
    EXPECT_FALSE(db.exec(QStringLiteral("SELECT * FROM Riesgos")));
    EXPECT_EQ(db.lastCause(), QStringLiteral("la base de datos \"%1\" está dañada").arg(m_path))
        << db.lastError().toStdString();
    EXPECT_FALSE(db.lastFailureStopped());
    db.close();
    for (int c = 0; c < 2; ++c)
        if (g_systemPread[c])
            vfs->xSetSystemCall(vfs, kPreadCalls[c], nullptr);
}

// Files that are no database: said what they are, before any statement.
TEST_F(FileFailure, AFileThatCannotBeOpenedSaysWhy)
{
    m_proc.reset();
    const QString folder = m_dir.filePath(QStringLiteral("carpeta.sqlite"));
    const QString junk = m_dir.filePath(QStringLiteral("basura.sqlite"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'j'));
    file.close();
    const std::pair<QString, QString> cases[] = {
        {folder, QStringLiteral("no se puede abrir la base de datos \"%1\": es una carpeta, no un archivo").arg(folder)},
        {junk, QStringLiteral("el archivo \"%1\" no es una base de datos").arg(junk)},
    };
    for (const auto &[path, told] : cases) {
        SCOPED_TRACE(path.toStdString());
        KDProcedure proc;
        qputenv("QUOVANT_DB", path.toUtf8());
        EXPECT_FALSE(proc.fetch(QStringLiteral("QVS"), QStringLiteral("Select Count(*) From Gerencias"), Variant(), KDProcedure::CommandText));
        EXPECT_TRUE(proc.errDescription().startsWith(told)) << proc.errDescription().toStdString();
    }
}

} // namespace
} // namespace qv::data::test
