// The database file shared by processes, and the planner's statistics kept
// in step with the data.
#include "DataTestSupport.h"

#include "data/SqliteConnection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <functional>
#include <sqlite3.h>

namespace qv::data::test {
namespace {

QString loadProgram()
{
    return QStringLiteral(QUOVANT_BINARY_DIR "/bin/qvdb-load");
}

// One process writes 2,000 observations, one at a time, while two others
// run report queries on the same file in a loop: every write is there
// afterwards and no call of either side fails.
TEST_F(DemoDatabase, WritesAndReportsShareTheFile)
{
    const qint64 before = scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento")).toInt();
    {
        // Readers never block the writer: the file is in WAL mode.
        SqliteConnection db;
        ASSERT_TRUE(db.open(m_path));
        std::shared_ptr<ClientRecordset> mode;
        ASSERT_TRUE(db.run(QStringLiteral("PRAGMA journal_mode"), {}, {}, &mode));
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->value(0).toText(), QStringLiteral("wal"));
    }
    const QString stop = m_dir.filePath(QStringLiteral("stop"));
    QList<QProcess *> readers;
    for (int i = 0; i < 2; ++i) {
        auto *p = new QProcess;
        p->start(loadProgram(), {QStringLiteral("read"), m_path, stop});
        ASSERT_TRUE(p->waitForStarted());
        readers << p;
    }
    QProcess writer;
    writer.start(loadProgram(), {QStringLiteral("write"), m_path, QStringLiteral("100000"), QStringLiteral("2000")});
    ASSERT_TRUE(writer.waitForFinished(300000));
    const QString written = QString::fromUtf8(writer.readAllStandardOutput());
    QFile(stop).open(QIODevice::WriteOnly);
    for (QProcess *p : readers) {
        ASSERT_TRUE(p->waitForFinished(60000));
        const QString read = QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_EQ(p->exitCode(), 0) << read.toStdString();
        EXPECT_FALSE(read.contains(QStringLiteral("locked"))) << read.toStdString();
        EXPECT_TRUE(read.startsWith(QStringLiteral("ok "))) << read.toStdString();
        delete p;
    }
    EXPECT_EQ(writer.exitCode(), 0) << written.toStdString();
    EXPECT_EQ(written.trimmed(), QStringLiteral("ok 2000"));
    m_proc = std::make_shared<KDProcedure>();
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento")).toInt(), before + 2000);
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionSeguimientoId Between 100000 And 101999")).toInt(), 2000);
}

// A write that cannot get the lock fails, saying so in words with the time
// it waited: the busy timeout when it waited for the lock, none when SQLite
// refused it at once (a write after a read in one transaction, which waiting
// cannot help); nothing is written.
TEST_F(DemoDatabase, AWriteThatStaysLockedFailsSayingHowLongItWaited)
{
    const QString insert = QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (99, 'Bloqueada')");
    struct Case
    {
        const char *name;
        std::function<QString()> write; // the failure's text, empty when it did not fail
        double waitedAtLeast, waitedAtMost; // seconds, as the test's clock reads them
        const char *told;
        std::function<bool()> stopped; // whether the failure is told as the machine's
    };
    SqliteConnection reader;
    const Case cases[] = {
        {"waiting for the lock",
         [&]() -> QString {
             if (m_proc->execute(QStringLiteral("QVS"), insert, Variant(), KDProcedure::CommandText))
                 return QString();
             return m_proc->errDescription();
         },
         SqliteConnection::kBusyTimeoutMs / 1000.0, 60, "ocupada por otro proceso desde hace más de 5 segundos; no se grabó nada",
         [&] { return m_proc->lastCallStopped(); }},
        {"refused at once after a read",
         [&]() -> QString {
             if (reader.exec(QStringLiteral("INSERT INTO Gerencias (GerenciaId, Gerencia) VALUES (99, 'Bloqueada')")))
                 return QString();
             return reader.lastError();
         },
         0, 1, "ocupada por otro proceso; no se grabó nada", [&] { return reader.lastFailureStopped(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The reader's transaction reads before the other writer takes the lock.
        ASSERT_TRUE(reader.open(m_path));
        ASSERT_TRUE(reader.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(reader.exec(QStringLiteral("SELECT COUNT(*) FROM Gerencias")));
        sqlite3 *holder = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.toUtf8().constData(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QElapsedTimer clock;
        clock.start();
        const QString error = c.write();
        const double waited = clock.elapsed() / 1000.0;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.told))) << error.toStdString();
        EXPECT_TRUE(c.stopped());
        EXPECT_GE(waited, c.waitedAtLeast);
        EXPECT_LE(waited, c.waitedAtMost);
        // Reading goes on meanwhile.
        EXPECT_GT(scalar(QStringLiteral("Select Count(*) From Gerencias")).toInt(), 0);
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        reader.close();
    }
    EXPECT_TRUE(m_proc->execute(QStringLiteral("QVS"), insert, Variant(), KDProcedure::CommandText)) << m_proc->errDescription().toStdString();
}

// The wait a busy failure tells, as a person reads it.
TEST(BusyWait, ToldInSecondsWithTheRegionalDecimalSeparator)
{
    const struct
    {
        qint64 milliseconds;
        const char *text;
    } cases[] = {
        {0, ""}, {9, ""}, {10, "0,01 segundos"}, {80, "0,08 segundos"}, {500, "0,5 segundos"}, {999, "0,99 segundos"},
        {1000, "1 segundo"}, {1999, "1 segundo"}, {5003, "5 segundos"}, {5999, "5 segundos"}, {12400, "12 segundos"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqliteConnection::waitText(c.milliseconds).toStdString(), c.text) << c.milliseconds;
}

// Statistics taken when the follow-up table was small are renewed when a
// connection opens on it grown tenfold, and left alone otherwise.
TEST_F(DemoDatabase, StaleStatisticsAreRenewedOnOpen)
{
    auto recorded = [&](const char *table) {
        SqliteConnection db;
        EXPECT_TRUE(db.open(m_path));
        std::shared_ptr<ClientRecordset> rs;
        EXPECT_TRUE(db.run(QStringLiteral("SELECT MAX(CAST(stat AS INTEGER)) FROM sqlite_stat1 WHERE tbl = '%1'").arg(QLatin1String(table)), {}, {}, &rs));
        return rs ? rs->value(0).toInt() : -1;
    };
    const qint64 rows = scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento")).toInt();
    ASSERT_EQ(recorded("ObservacionesSeguimiento"), rows) << "the demo is analysed when built";
    {
        SqliteConnection db;
        ASSERT_TRUE(db.open(m_path));
        ASSERT_TRUE(db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO ObservacionesSeguimiento (ObservacionSeguimientoId, Observacion, EstadoId, ObservacionRelacionId) "
            "SELECT 200000 + i, 'Observación ' || i, 1 + i % 8, 0 FROM n")));
    }
    SqliteConnection db;
    ASSERT_TRUE(db.open(m_path));
    EXPECT_TRUE(db.refreshStatistics().isEmpty()) << "open already renewed them";
    db.close();
    // The renewal samples: a table read through an index is counted within a
    // few per cent, far from the stale figure.
    const qint64 grown = rows + 5000;
    EXPECT_NEAR(double(recorded("ObservacionesSeguimiento")), double(grown), grown * 0.1);
    // Untouched tables keep their figures.
    EXPECT_EQ(recorded("Riesgos"), scalar(QStringLiteral("Select Count(*) From Riesgos")).toInt());

    // A batch committed through the component (an import run) renews them too.
    const qint64 units = scalar(QStringLiteral("Select Count(*) From Gerencias")).toInt();
    ASSERT_EQ(recorded("Gerencias"), units);
    ASSERT_TRUE(m_proc->beginTransaction(QStringLiteral("QVS")));
    for (int i = 1; i <= 20 * units; ++i)
        ASSERT_TRUE(m_proc->execute(QStringLiteral("QVS"), QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (?, ?)"),
                                    Variant(VariantList{Variant(qint64(1000 + i)), Variant(QStringLiteral("Unidad %1").arg(i))}),
                                    KDProcedure::CommandText)) << m_proc->errDescription().toStdString();
    ASSERT_TRUE(m_proc->commitTransaction());
    EXPECT_EQ(recorded("Gerencias"), 21 * units);
}

} // namespace
} // namespace qv::data::test
