// A transaction SQLite ends on its own when a statement fails (a trigger's
// RAISE(ROLLBACK), a full database): every later call fails with that first
// failure until the caller rolls back, so nothing is written outside the
// transaction and nothing of the run is stored.
#include "DataTestSupport.h"

#include "data/SqliteConnection.h"

#include <QFile>
#include <functional>

namespace qv::data::test {
namespace {

const QString kApp = QStringLiteral("QVS");

class EndedTransaction : public DemoDatabase
{
protected:
    // A copy of the demo of its own for case `n`, reached through a new
    // component.
    void freshCopy(int n)
    {
        m_proc.reset();
        m_path = m_dir.filePath(QStringLiteral("caso-%1.sqlite").arg(n));
        ASSERT_TRUE(QFile::copy(demoDatabase(), m_path));
        QFile(m_path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("QUOVANT_DB", m_path.toUtf8());
        m_proc = std::make_shared<KDProcedure>();
    }
    // SQLite text on the copy through a connection of its own.
    void sqlite(const QString &text)
    {
        SqliteConnection db;
        ASSERT_TRUE(db.open(m_path)) << db.lastError().toStdString();
        ASSERT_TRUE(db.exec(text)) << db.lastError().toStdString();
    }
    bool write(const QString &text, const VariantList &values = {})
    {
        return m_proc->execute(kApp, text, values.isEmpty() ? Variant() : Variant(values), KDProcedure::CommandText);
    }
    bool unit(int id) { return write(QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (%1, 'Unidad %1')").arg(id)); }
    bool action(int id)
    {
        return m_proc->execute(kApp, QStringLiteral("ObservacionesSeguimientoAcciones_Add"),
                               Variant(VariantList{Variant(qint64(1)), Variant(qint64(id)), Variant(QStringLiteral("Tras el fallo")),
                                                   Variant(QString()), Variant(QStringLiteral("prueba")),
                                                   Variant(QDateTime(QDate(2009, 4, 10), QTime(0, 0)))}),
                               KDProcedure::CommandStoredProcedure);
    }
    // What the file holds of the run, read by another connection: the units
    // and the action-log entries numbered from 9100.
    QString stored()
    {
        KDProcedure other;
        QStringList out;
        for (const QString &text : {QStringLiteral("Select GerenciaId From Gerencias Where GerenciaId >= 9100 Order By 1"),
                                    QStringLiteral("Select AccionId From ObservacionesSeguimientoAcciones Where AccionId >= 9100 "
                                                   "Order By 1")}) {
            auto rows = other.fetch(kApp, text, Variant(), KDProcedure::CommandText);
            EXPECT_TRUE(rows) << other.errDescription().toStdString();
            QStringList ids;
            for (rows ? rows->moveFirst() : void(); rows && !rows->isEOF(); rows->moveNext())
                ids << rows->value(0).toText();
            out << ids.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char('|'));
    }
};

TEST_F(EndedTransaction, EveryLaterCallFailsWithTheFirstCauseUntilTheRollback)
{
    const QString big(600 * 1024, QLatin1Char('x'));
    struct Failing
    {
        const char *name;
        std::function<void()> arm;    // before the run
        std::function<bool()> fail;   // the statement that fails
        std::function<void()> disarm; // after the rollback: room again
        bool ends;                    // SQLite ends the transaction
        const char *told;             // in the failure's text
    };
    const Failing failings[] = {
        {"a trigger's RAISE(ROLLBACK)",
         [&] {
             sqlite(QStringLiteral("Create Trigger detener Before Insert On Gerencias When New.GerenciaId = 9102 "
                                   "Begin Select Raise(Rollback, 'detenida por el disparador'); End"));
         },
         [&] { return unit(9102); }, [] {}, true, "detenida por el disparador"},
        {"a database at its page limit (SQLITE_FULL)",
         [&] {
             ASSERT_TRUE(write(QStringLiteral("PRAGMA main.max_page_count(1)"))) << m_proc->errDescription().toStdString();
         },
         [&] {
             return write(QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (9102, ?)"), {Variant(big)});
         },
         [&] { ASSERT_TRUE(write(QStringLiteral("PRAGMA main.max_page_count(1073741823)"))); }, true, "está lleno"},
        {"a trigger's RAISE(ABORT)",
         [&] {
             sqlite(QStringLiteral("Create Trigger negar Before Insert On Gerencias When New.GerenciaId = 9102 "
                                   "Begin Select Raise(Abort, 'negada por el disparador'); End"));
         },
         [&] { return unit(9102); }, [] {}, false, "negada por el disparador"},
    };
    struct Next
    {
        const char *name;
        std::function<bool()> write;
        const char *stored; // when the transaction stays open
    };
    const Next nexts[] = {
        {"query text", [&] { return unit(9103); }, "9101,9103|"},
        {"a stored procedure", [&] { return action(9103); }, "9101|9103"},
    };
    int n = 0;
    for (const Failing &f : failings) {
        for (const Next &next : nexts) {
            SCOPED_TRACE(std::string(f.name) + ", then " + next.name);
            freshCopy(++n);
            f.arm();
            ASSERT_TRUE(m_proc->beginTransaction(kApp));
            ASSERT_TRUE(unit(9101)) << m_proc->errDescription().toStdString();
            ASSERT_FALSE(f.fail());
            const QString error = m_proc->errDescription();
            const QString cause = m_proc->failureCause();
            EXPECT_TRUE(error.contains(QString::fromUtf8(f.told))) << error.toStdString();
            if (!f.ends) {
                // The failed statement alone is undone: the run goes on.
                EXPECT_TRUE(next.write()) << m_proc->errDescription().toStdString();
                EXPECT_TRUE(m_proc->commitTransaction()) << m_proc->errDescription().toStdString();
                EXPECT_EQ(stored().toStdString(), next.stored);
                continue;
            }
            EXPECT_FALSE(next.write());
            EXPECT_TRUE(m_proc->lastCallFailed());
            EXPECT_TRUE(m_proc->errDescription().contains(error.left(error.indexOf(QLatin1String(" [")))))
                << m_proc->errDescription().toStdString();
            EXPECT_EQ(m_proc->failureCause().toStdString(), cause.toStdString());
            EXPECT_FALSE(m_proc->commitTransaction());
            EXPECT_EQ(m_proc->failureCause().toStdString(), cause.toStdString());
            EXPECT_EQ(stored().toStdString(), "|") << "nothing of the run";
            // The caller's rollback says nothing more; the cause read stays.
            EXPECT_TRUE(m_proc->rollbackTransaction()) << m_proc->errDescription().toStdString();
            EXPECT_FALSE(m_proc->lastCallFailed());
            EXPECT_EQ(m_proc->failureCause().toStdString(), cause.toStdString());
            f.disarm();
            // The same connection works as before.
            ASSERT_TRUE(m_proc->beginTransaction(kApp)) << m_proc->errDescription().toStdString();
            EXPECT_TRUE(unit(9104)) << m_proc->errDescription().toStdString();
            EXPECT_TRUE(action(9104)) << m_proc->errDescription().toStdString();
            EXPECT_TRUE(m_proc->commitTransaction()) << m_proc->errDescription().toStdString();
            EXPECT_EQ(stored().toStdString(), "9104|9104");
        }
    }
}

} // namespace
} // namespace qv::data::test
