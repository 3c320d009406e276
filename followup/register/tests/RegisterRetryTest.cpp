// A new observation's first save refused after it began (a trigger that
// rolls the insert back, a disk that fills under it) gives back the key and
// the number it had given: another user then saves a new observation in
// another process, and the retry stores each observation under its own
// number. A number the auditor typed is stored as typed.
#include "RegisterFixture.h"
#include "SmallDisk.h"

#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

using namespace QvSeguimiento;
using QvSeguimiento::test::RegisterFixture;
using QvSeguimiento::test::fillDisk;
using QvSeguimiento::test::smallDisk;
namespace T = qv::widgets::testing;

namespace {

const QString kMine = QStringLiteral("Arqueos sin respaldo");

class RegisterRetryTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        ui->answerYes = true;
    }

    bool save() { return T::clickToolbar(screen->TBarMain, QStringLiteral("BTN_SAV")); }
    QString lastMessage() const { return messages().isEmpty() ? QString() : messages().last(); }

    // "Nueva", the header typed, and the number when one is given.
    void typeNew(const QString &number)
    {
        ASSERT_TRUE(T::clickToolbar(screen->TBarMain, QStringLiteral("BTN_NEW")));
        typeNewObservation(kMine);
        if (!number.isEmpty())
            T::typeInto(screen->txtObservacionSeguimientoNumero, number);
    }

    // Another user saves a new observation ("Otro-0") through the register
    // of another process: this program's concurrency worker, one save.
    void anotherUserSaves()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("REGISTER_WORKER_TAG"), QStringLiteral("Otro"));
        env.insert(QStringLiteral("REGISTER_WORKER_SAVES"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess worker;
        worker.setProcessEnvironment(env);
        worker.setProcessChannelMode(QProcess::MergedChannels);
        worker.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RegisterConcurrency.Worker")});
        ASSERT_TRUE(worker.waitForFinished(120000));
        ASSERT_EQ(worker.exitCode(), 0) << worker.readAll().right(3000).toStdString();
    }

    // After the failed save: the key and the number as before it.
    void expectAsBefore(const QString &number)
    {
        EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Se Produjo un Error al Grabar la Cabecera de la Observación")))
            << lastMessage().toStdString();
        EXPECT_EQ(screen->mObservacionActual.ObservacionSeguimientoId, -1);
        EXPECT_EQ(screen->txtObservacionSeguimientoNumero->text().toStdString(), number.toStdString());
        EXPECT_EQ(raw(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where Observacion = '%1'").arg(kMine)),
                  QStringLiteral("0"));
    }

    // The retry, after another user's save: two observations, each number
    // its own; a number the save gave is the key it stored under.
    void retryAndExpectTwoNumbers(const QString &number)
    {
        anotherUserSaves();
        ui->clear();
        ASSERT_TRUE(save());
        ASSERT_EQ(lastMessage(), QStringLiteral("La Observación Se Grabó con Exito"));
        const qint64 key = qint64(screen->mObservacionActual.ObservacionSeguimientoId);
        const QString expected = number.isEmpty() ? QString::number(key) : number;
        EXPECT_EQ(raw(QStringLiteral("Select ObservacionSeguimientoNumero From ObservacionesSeguimiento Where "
                                     "ObservacionSeguimientoId = %1 And Observacion = '%2'")
                          .arg(key)
                          .arg(kMine))
                      .toStdString(),
                  expected.toStdString());
        EXPECT_EQ(screen->txtObservacionSeguimientoNumero->text().toStdString(), expected.toStdString());
        const QString other = raw(QStringLiteral("Select ObservacionSeguimientoId From ObservacionesSeguimiento Where "
                                                 "Observacion = 'Otro-0'"));
        EXPECT_NE(other, QString::number(key));
        EXPECT_EQ(raw(QStringLiteral("Select ObservacionSeguimientoNumero From ObservacionesSeguimiento Where "
                                     "ObservacionSeguimientoId = %1")
                          .arg(other))
                      .toStdString(),
                  other.toStdString());
        EXPECT_EQ(raw(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionSeguimientoNumero "
                                     "In ('%1', '%2')")
                          .arg(expected, other)),
                  QStringLiteral("2"));
    }
};

TEST_F(RegisterRetryTest, AFirstSaveRolledBackGivesItsNumberBack)
{
    for (const char *typed : {"", "OBS-77"}) {
        SCOPED_TRACE(typed);
        TearDown();
        SetUp();
        const QString number = QString::fromLatin1(typed);
        exec(QStringLiteral("Create Trigger NoNew Before Insert On ObservacionesSeguimiento Begin "
                            "Select Raise(Rollback, 'alta rechazada'); End"));
        open(QStringLiteral("ADM"));
        activate();
        typeNew(number);
        ui->clear();
        ASSERT_TRUE(save());
        expectAsBefore(number);
        exec(QStringLiteral("Drop Trigger NoNew"));
        retryAndExpectTwoNumbers(number);
    }
}

// "Grabar" on a full disk: the message says so after the screen's own
// sentence, nothing of the observation is stored and the file stays whole;
// with room again, the retry after another user's save takes its own
// number. Run on a small disk of its own by RegisterFullDisk below, filled
// once the header is typed.
TEST_F(RegisterRetryTest, ASaveOnAFullDiskSaysSoStoresNothingAndGivesItsNumberBack)
{
    if (smallDisk().isEmpty())
        GTEST_SKIP() << "run by RegisterFullDisk.ASaveSaysTheDiskIsFull";
    ASSERT_TRUE(m_database.startsWith(smallDisk()));
    const QString count = QStringLiteral("Select Count(*) From ObservacionesSeguimiento");
    const QString snapshots = QStringLiteral("Select Count(*) From ObservacionesSeguimientoHistorico");
    const QString before = raw(count) + QLatin1Char('|') + raw(snapshots);
    open(QStringLiteral("ADM"));
    activate();
    typeNew(QString());
    const QString filler = m_dir.filePath(QStringLiteral("relleno"));
    ASSERT_GT(fillDisk(filler), 0);

    ui->clear();
    ASSERT_TRUE(save());
    EXPECT_EQ(lastMessage().toStdString(), QStringLiteral("Se Produjo un Error al Grabar la Cabecera de la Observación (el "
                                                          "disco de la base de datos \"%1\" está lleno; no se grabó nada)")
                                               .arg(m_database)
                                               .toStdString());
    EXPECT_FALSE(messages().contains(QStringLiteral("La Observación Se Grabó con Exito")));
    expectAsBefore(QString());

    ASSERT_TRUE(QFile::remove(filler));
    EXPECT_EQ(raw(count) + QLatin1Char('|') + raw(snapshots), before);
    EXPECT_EQ(raw(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    retryAndExpectTwoNumbers(QString());
}

TEST(RegisterFullDisk, ASaveSaysTheDiskIsFull)
{
    const QvSeguimiento::test::SmallDiskRun run = QvSeguimiento::test::runOnASmallDisk(
        {QStringLiteral("RegisterRetryTest.ASaveOnAFullDiskSaysSoStoresNothingAndGivesItsNumberBack")});
    if (!run.mounted)
        GTEST_SKIP() << "no file system of its own can be mounted here: " << run.output.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

} // namespace
