// Two processes saving new observations and log entries at once on one
// database: every row is kept, no key is given twice. The test program runs
// itself twice as the workers (the Worker case does nothing otherwise).
#include "RegisterFixture.h"

#include "automation/ClassRegistry.h"
#include "register/RegisterWriters.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "ui/WindowObject.h"
#include "widgets/ComboBox.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"

#include <QCoreApplication>
#include <QProcess>

using namespace QvSeguimiento;
using QvSeguimiento::test::RegisterFixture;

namespace {

// Used both by a worker as its default number of saves and by the parent in its expected totals:
// two workers of 20 each add 40 observations and 40 log entries.
constexpr int kSaves = 20;

TEST(RegisterConcurrency, Worker)
{
    // The parent gives each child its own tag, W0 or W1. It goes into the observation text and the
    // log code, so a stored row shows which process wrote it.
    const QByteArray tag = qgetenv("REGISTER_WORKER_TAG");
    if (tag.isEmpty())
        GTEST_SKIP() << "run by ConcurrentSavesKeepEveryRow";
    auto *ui = qv::ui::UnattendedUi::install();
    ui->answerYes = true;
    // This case has no fixture behind it, so it loads the settings itself, in the same order as
    // RegisterFixture::loadSettings.
    ResetSettings();
    Settings().mApplicationName = QStringLiteral("QvSeguimiento");
    LoadRegionalSettings();
    ASSERT_TRUE(LoadApplicationParameters());
    LoadCurrentUser();
    // Declared before the screen, which is deleted at the end of the case, so the parent window
    // outlives the form placed in it.
    QWidget container;
    container.resize(1024, 720);
    auto *s = new FObservacionesABM();
    s->HWndContainer = qv::ui::WindowObject::wrap(&container);
    s->setMode(QStringLiteral("ADM"));
    ASSERT_TRUE(s->MakeForm());
    auto log = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CObservacionesAcciones"));
    // Another user's one save, for a test that needs one meanwhile.
    const int saves = qEnvironmentVariableIsSet("REGISTER_WORKER_SAVES") ? qEnvironmentVariableIntValue("REGISTER_WORKER_SAVES")
                                                                         : kSaves;
    for (int i = 0; i < saves; ++i) {
        // Starting a new observation on each turn makes every save add a row; the parent's total
        // of rows + 40 counts on that.
        ASSERT_TRUE(s->NewObservacion());
        s->cboEntidadId->setCurrentIndex(0);
        s->txtAuditoriaId->setText(QStringLiteral("AU-1"));
        // The parent's queries pick out the workers' rows by this audit name, so the two texts
        // must stay equal.
        s->txtAuditoria->setText(QStringLiteral("Concurrencia"));
        s->txtObservacion->setText(QString::fromLatin1(tag) + QLatin1Char('-') + QString::number(i));
        s->rtfDescripcion->setTextRTF(QStringLiteral("x"));
        // A failed assertion ends the case and makes the child exit with a nonzero code, which the
        // parent checks; the streamed index tells which save it was.
        ASSERT_TRUE(RegisterWriters::SaveObservacion(*s)) << i;
        // Both workers log on observation 1, so they compete for entry numbers under the same
        // observation.
        log->set(QStringLiteral("ObservacionSeguimientoId"), 1.0);
        log->set(QStringLiteral("AccionCode"), QString::fromLatin1(tag));
        log->set(QStringLiteral("Accion"), QString::number(i));
        ASSERT_TRUE(log->call(QStringLiteral("AddMessage")).toBool()) << i;
    }
    s->KillForm();
    delete s;
}

class RegisterConcurrencyTest : public RegisterFixture
{
};

TEST_F(RegisterConcurrencyTest, ConcurrentSavesKeepEveryRow)
{
    // The database may already hold rows, so both totals are taken before a worker starts and the
    // checks below measure growth.
    const int rows = scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento")).toInt();
    const int entries = scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimientoAcciones Where "
                                              "ObservacionSeguimientoId = 1")).toInt();
    // Both processes are started before either is waited for; waiting inside the start loop would
    // run them one after the other.
    QProcess workers[2];
    for (int w = 0; w < 2; ++w) {
        // A copy of this process's environment, including variables set with qputenv, so the
        // workers run under the same settings.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("REGISTER_WORKER_TAG"), QStringLiteral("W%1").arg(w));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        workers[w].setProcessEnvironment(env);
        workers[w].setProcessChannelMode(QProcess::MergedChannels);
        workers[w].start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_filter=RegisterConcurrency.Worker")});
    }
    for (QProcess &worker : workers) {
        // Up to four minutes for each worker. Its error output is merged into the standard output,
        // so the last 3000 characters shown on failure hold both.
        ASSERT_TRUE(worker.waitForFinished(240000));
        EXPECT_EQ(worker.exitCode(), 0) << worker.readAll().right(3000).toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento")).toInt(), rows + 2 * kSaves);
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where Auditoria = 'Concurrencia'")).toInt(),
              2 * kSaves);
    // Each saved observation has its own snapshot, and the log its numbers.
    EXPECT_EQ(scalar(QStringLiteral("Select Count(Distinct H.ObservacionSeguimientoId) From ObservacionesSeguimientoHistorico H "
                                    "Inner Join ObservacionesSeguimiento O On O.ObservacionSeguimientoId = H.ObservacionSeguimientoId "
                                    "Where O.Auditoria = 'Concurrencia'")).toInt(),
              2 * kSaves);
    // Two entries sharing a number would count once here: with 5 entries before, 45 are expected,
    // and one shared number would give 44.
    EXPECT_EQ(scalar(QStringLiteral("Select Count(Distinct AccionId) From ObservacionesSeguimientoAcciones Where "
                                    "ObservacionSeguimientoId = 1")).toInt(),
              entries + 2 * kSaves);
}

} // namespace
