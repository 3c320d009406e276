// A process that lost its locks on the database file (its own lock taken
// away, as on a file system that keeps none, and one of its descriptors of
// the file closed) while another process removed the log: its connections
// write nothing, it opens no new one, the user is told once, and what the
// other process wrote survives the stale connections' close.
#include "DataTestSupport.h"
#include "FileLocks.h"

#include "data/LogHold.h"
#include "data/SqliteConnection.h"
#include "data/testing/OtherProcess.h"
#include "system/UserNotice.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace qv::data::test {
namespace {

const QString kApp = QStringLiteral("QVS");

using qv::data::testing::sqlInAnotherProcess;

// Opens and closes a descriptor of `path`, as code reading the file would.
void openAndClose(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(fd, 0) << path.toStdString();
    ::close(fd);
}

class LostHold : public DemoDatabase
{
protected:
    void SetUp() override
    {
        DemoDatabase::SetUp();
        sys::setUserNoticeSink([this](const QString &text) { m_told << text; });
    }
    void TearDown() override
    {
        sys::setUserNoticeSink({});
        DemoDatabase::TearDown();
    }

    bool write(const QString &sql)
    {
        return m_proc->execute(kApp, sql, Variant(), KDProcedure::CommandText);
    }

    // Drops the process's locks and lets another process take itself for
    // the file's last user: it removes the log this process still uses.
    void loseTheHold()
    {
        dropOwnLocks(m_path);
        dropOwnLocks(m_path + QStringLiteral("-shm"));
        openAndClose(m_path);
        openAndClose(m_path + QStringLiteral("-shm"));
        EXPECT_FALSE(sqlInAnotherProcess(m_path, QStringLiteral("Select Count(*) From Gerencias")).startsWith(QLatin1String("failed")));
        ASSERT_FALSE(QFileInfo::exists(m_path + QStringLiteral("-wal"))) << "the other process kept the log";
        ASSERT_FALSE(QFileInfo::exists(m_path + QStringLiteral("-shm")));
    }

    // What the file holds once this process has no connection left to it.
    QString fileAfterwards(const QString &query) { return sqlInAnotherProcess(m_path, query); }

    QStringList m_told;
};

// Every way a write begins, after the loss.
TEST_F(LostHold, NothingIsWrittenNoConnectionOpensAndTheFileStaysWhole)
{
    // A row written while the hold is good sits in the log the other process
    // will copy into the file and remove: the stale log still holds it.
    ASSERT_TRUE(write(QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (9001, 'Antes')")))
        << m_proc->errDescription().toStdString();
    loseTheHold();
    ASSERT_EQ(sqlInAnotherProcess(m_path, QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (9002, 'Del Otro')")),
              QString());

    struct Case
    {
        const char *what;
        std::function<bool()> attempt;
    };
    const Case cases[] = {
        {"a command text", [&] { return write(QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (9003, 'Perdida')")); }},
        {"an update", [&] { return write(QStringLiteral("Update Gerencias Set Gerencia = 'Perdida' Where GerenciaId = 9002")); }},
        {"a stored procedure",
         [&] {
             return m_proc->execute(kApp, QStringLiteral("ObservacionesSeguimientoAcciones_Add"),
                                    Variant(VariantList{Variant(qint64(1)), Variant(qint64(9004)), Variant(QStringLiteral("Perdida")),
                                                        Variant(QStringLiteral("")), Variant(QStringLiteral("prueba")),
                                                        Variant(QDateTime(QDate(2009, 4, 10), QTime(0, 0)))}),
                                    KDProcedure::CommandStoredProcedure);
         }},
        {"a transaction", [&] { return m_proc->beginTransaction(kApp); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.attempt());
        EXPECT_TRUE(m_proc->errDescription().contains(LogHold::lostMessage())) << m_proc->errDescription().toStdString();
        // Told once already: no screen adds it to its own message again.
        EXPECT_EQ(m_proc->failureCause(), QString());
        EXPECT_FALSE(m_proc->inTransaction());
    }
    // Reading goes on, from what the connection last saw.
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From Gerencias Where GerenciaId = 9001")).toInt(), 1);

    // No second connection of this process to the file: it would share the
    // stale index of the log.
    SqliteConnection second;
    EXPECT_FALSE(second.open(m_path));
    EXPECT_EQ(second.lastError(), LogHold::lostMessage());
    KDProcedure another;
    EXPECT_FALSE(another.fetch(kApp, QStringLiteral("Select 1"), Variant(), KDProcedure::CommandText));
    EXPECT_TRUE(another.errDescription().contains(LogHold::lostMessage())) << another.errDescription().toStdString();

    EXPECT_EQ(m_told, QStringList{LogHold::lostMessage()}) << "told once";

    // Closed without copying its stale log over the file.
    m_proc.reset();
    EXPECT_EQ(fileAfterwards(QStringLiteral("Select GerenciaId From Gerencias Where GerenciaId > 9000 Order By 1")),
              QStringLiteral("9001\n9002"));
    EXPECT_EQ(fileAfterwards(QStringLiteral("Select Count(*) From ObservacionesSeguimientoAcciones Where AccionId = 9004")),
              QStringLiteral("0"));
    EXPECT_EQ(fileAfterwards(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // With every connection gone the process may open the file again.
    SqliteConnection fresh;
    EXPECT_TRUE(fresh.open(m_path)) << fresh.lastError().toStdString();
    EXPECT_TRUE(fresh.exec(QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (9005, 'Después')")))
        << fresh.lastError().toStdString();
}

// A transaction begun while the hold was good commits nothing once it is
// lost: SQLite's commit becomes a rollback.
TEST_F(LostHold, ATransactionOpenAcrossTheLossCommitsNothing)
{
    ASSERT_TRUE(m_proc->beginTransaction(kApp));
    ASSERT_TRUE(write(QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (9011, 'En Curso')")));
    loseTheHold();
    EXPECT_FALSE(m_proc->commitTransaction());
    EXPECT_TRUE(m_proc->errDescription().contains(LogHold::lostMessage())) << m_proc->errDescription().toStdString();
    EXPECT_FALSE(m_proc->inTransaction()) << "nothing is left open";
    EXPECT_EQ(m_told.size(), 1);
    m_proc.reset();
    EXPECT_EQ(fileAfterwards(QStringLiteral("Select Count(*) From Gerencias Where GerenciaId = 9011")), QStringLiteral("0"));
    EXPECT_EQ(fileAfterwards(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

} // namespace
} // namespace qv::data::test
