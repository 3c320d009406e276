// Saves that fail for a reason that lies with the database file: a writer
// holding the database, a read-only disk. The user is told the cause in
// every box, and keeps what was typed.
#include "RegisterFixture.h"
#include "SmallDisk.h"

#include "data/SqliteConnection.h"
#include "grid/Grid.h"
#include "grid/testing/GridInput.h"
#include "register/ObservationTrail.h"
#include "register/RegisterDialogs.h"
#include "runtime/QVEditorCtl.h"
#include "widgets/ComboBox.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include <thread>

using namespace QvSeguimiento;
using QvSeguimiento::test::RegisterFixture;
using QvSeguimiento::test::smallDisk;
namespace T = qv::widgets::testing;

namespace {

const QString kRiskFailure =
    QStringLiteral("Se Produjo un Error al Grabar el Detalle de los Riesgos de las Observaciones");

class RegisterFailedSaveTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        ui->answerYes = true;
    }
    QString risks(double id)
    {
        return raw(QStringLiteral("Select Group_Concat(TipoRiesgoId || ':' || Comentario, '|') From (Select * From "
                                  "ObservacionesSeguimientoRiesgos Where ObservacionSeguimientoId = %1 Order By "
                                  "TipoRiesgoId)")
                       .arg(qint64(id)));
    }
};

// A risk whose write finds another writer holding the database: the dialog
// stays open with the type, the risk and the comment typed, the cause
// told; Aceptar once the writer is gone stores it.
TEST_F(RegisterFailedSaveTest, ARiskTheDatabaseRefusesKeepsItsDialogAndText)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    activate();
    clickTab(3);
    const QString free = raw(QStringLiteral("Select Min(TipoRiesgoId) From TipoRiesgos Where IsEnabled = 1 And "
                                            "TipoRiesgoId Not In (Select TipoRiesgoId From "
                                            "ObservacionesSeguimientoRiesgos Where ObservacionSeguimientoId = 1)"));
    ASSERT_FALSE(free.isEmpty());
    const QString before = risks(1);
    const int rows = s->GRDetail[3]->rowCount();
    const QString comment = QStringLiteral("Arqueos sin segundo firmante.");
    bool keptOpen = false, closed = false;
    QString told, typeKept, commentKept, storedMeanwhile;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *d = qobject_cast<FObservacionesRiesgosABM *>(dialog);
        if (!d)
            return;
        showOverScreen(d);
        ASSERT_TRUE(T::chooseWithMouse(d->cboTipoRiesgoId, free + QStringLiteral(" - ")));
        typeInEditor(d->rtfComentario, comment);
        {
            qv::data::SqliteConnection writer;
            ASSERT_TRUE(writer.open(m_database));
            ASSERT_TRUE(writer.exec(QStringLiteral("BEGIN IMMEDIATE")));
            ui->clear();
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
            told = messages().join(QLatin1Char('|'));
            keptOpen = d->isVisible();
            typeKept = d->cboTipoRiesgoId->currentText();
            commentKept = d->rtfComentario->text();
            storedMeanwhile = risks(1);
            writer.exec(QStringLiteral("ROLLBACK"));
        }
        if (!keptOpen)
            return;
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        closed = !d->isVisible();
    };
    ASSERT_TRUE(T::clickToolbar(s->TBarDetail, QStringLiteral("ADD_RIE")));
    EXPECT_TRUE(told.startsWith(kRiskFailure + QStringLiteral(" (la base de datos \"%1\" está ocupada").arg(m_database)))
        << told.toStdString();
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(typeKept.startsWith(free + QStringLiteral(" - "))) << typeKept.toStdString();
    EXPECT_EQ(commentKept.trimmed(), comment);
    EXPECT_EQ(storedMeanwhile, before);
    EXPECT_TRUE(closed);
    EXPECT_EQ(raw(QStringLiteral("Select Comentario From ObservacionesSeguimientoRiesgos Where "
                                 "ObservacionSeguimientoId = 1 And TipoRiesgoId = ")
                  + free),
              comment);
    EXPECT_EQ(s->GRDetail[3]->rowCount(), rows + 1);
}

// "Desvincular" while another writer holds the database: told as a failed
// link is, with the busy file named; the relation and its row stay. Once the
// writer is gone the same click unlinks.
TEST_F(RegisterFailedSaveTest, AnUnlinkTheDatabaseRefusesIsToldAndKeepsTheRelation)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    activate();
    clickTab(8);
    qv::grid::Grid *grid = s->GRDetail[8];
    ASSERT_GT(grid->rowCount(), 0);
    const int rows = grid->rowCount();
    ASSERT_TRUE(qv::grid::testing::clickRow(*grid, 0));
    const QString key = grid->cell(0, 0).toString();
    const QString relation =
        QStringLiteral("Select ObservacionRelacionId From ObservacionesSeguimiento Where ObservacionSeguimientoId = ") + key;
    ASSERT_EQ(raw(relation), QStringLiteral("1"));
    QStringList told;
    {
        qv::data::SqliteConnection writer;
        ASSERT_TRUE(writer.open(m_database));
        ASSERT_TRUE(writer.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ui->clear();
        ASSERT_TRUE(T::clickToolbar(s->TBarDetail, QStringLiteral("DEL_REL")));
        told = messages();
        writer.exec(QStringLiteral("ROLLBACK"));
    }
    ASSERT_EQ(told.size(), 2) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(told[0], QStringLiteral("Desea Quitar de la Observación la Relación?"));
    EXPECT_TRUE(told[1].startsWith(
        QStringLiteral("Se Produjo un Error al Grabar el Detalle de las Observaciones Relacionadas (la base de datos "
                       "\"%1\" está ocupada por otro proceso")
            .arg(m_database)))
        << told[1].toStdString();
    EXPECT_EQ(raw(relation), QStringLiteral("1"));
    EXPECT_EQ(grid->rowCount(), rows);

    ASSERT_TRUE(qv::grid::testing::clickRow(*grid, 0));
    ui->clear();
    ASSERT_TRUE(T::clickToolbar(s->TBarDetail, QStringLiteral("DEL_REL")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Desea Quitar de la Observación la Relación?")});
    EXPECT_EQ(raw(relation), QStringLiteral("0"));
    EXPECT_EQ(grid->rowCount(), rows - 1);
}

// "Desvincular" while another writer holds the database, the screen frozen
// for the write's wait, the person clicking meanwhile where the box that
// tells the failure then stands. The click, queued by the window system
// during the wait, does not reach the box: it stays open to be read, with
// the pointer back to normal. The first row learns where the box's OK
// button stands (the box is centred on the screen, its text the same).
TEST_F(RegisterFailedSaveTest, AClickGivenWhileTheDatabaseIsBusyCannotCloseTheBoxAfter)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    activate();
    clickTab(8);
    qv::grid::Grid *grid = s->GRDetail[8];
    ASSERT_GT(grid->rowCount(), 0);
    const QString relation = QStringLiteral("Select ObservacionRelacionId From ObservacionesSeguimiento Where "
                                            "ObservacionSeguimientoId = ")
                           + grid->cell(0, 0).toString();
    struct Case
    {
        const char *what;
        bool clickDuringTheWait;
    };
    const Case cases[] = {{"nothing clicked during the wait", false}, {"a click queued during the wait", true}};
    QPointF okAt;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(qv::grid::testing::clickRow(*grid, 0));
        bool shown = false, openAfter = false, pointerNormal = false;
        ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &what) {
            auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"));
            if (dialog->objectName() != QLatin1String("FQVMsgBox") || !ok
                || !what.text.startsWith(
                    QStringLiteral("Se Produjo un Error al Grabar el Detalle de las Observaciones Relacionadas")))
                return;
            QDialog *box = dialog;
            shown = true;
            pointerNormal = QGuiApplication::overrideCursor() == nullptr;
            box->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            okAt = ok->mapToGlobal(QPointF(ok->rect().center()));
            // What the window system still holds reaches the box now.
            QTest::qWait(300);
            openAfter = box->isVisible();
            box->hide();
        };
        qv::data::SqliteConnection writer;
        ASSERT_TRUE(writer.open(m_database));
        ASSERT_TRUE(writer.exec(QStringLiteral("BEGIN IMMEDIATE")));
        std::thread person;
        if (c.clickDuringTheWait) {
            ASSERT_FALSE(okAt.isNull());
            person = std::thread([okAt] {
                QThread::msleep(1000);
                qt_handleMouseEvent(nullptr, okAt, okAt, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, 1);
                qt_handleMouseEvent(nullptr, okAt, okAt, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, 2);
            });
        }
        ui->clear();
        const bool clicked = T::clickToolbar(s->TBarDetail, QStringLiteral("DEL_REL"));
        writer.exec(QStringLiteral("ROLLBACK"));
        if (person.joinable()) {
            // Its release waits for this thread to take it.
            QTest::qWait(100);
            person.join();
        }
        ASSERT_TRUE(clicked);
        EXPECT_TRUE(shown) << messages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(openAfter);
        EXPECT_TRUE(pointerNormal);
        EXPECT_EQ(raw(relation), QStringLiteral("1"));
    }
}

// A save a trigger refuses (RAISE(ROLLBACK) with a text of its own): the box
// carries the trigger's text as the cause, and nothing changed.
TEST_F(RegisterFailedSaveTest, ASaveATriggerRefusesCarriesTheTriggersText)
{
    exec(QStringLiteral("Create Trigger detener Before Update On ObservacionesSeguimiento Begin "
                        "Select Raise(Rollback, 'texto de prueba'); End"));
    const QString row = QStringLiteral("Select Observacion From ObservacionesSeguimiento Where ObservacionSeguimientoId = 1");
    const QString before = raw(row);
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    activate();
    T::typeInto(s->txtObservacion, QStringLiteral("Arqueo sin firma"));
    ui->clear();
    ASSERT_TRUE(T::clickToolbar(s->TBarMain, QStringLiteral("BTN_SAV")));
    EXPECT_TRUE(messages().contains(QStringLiteral("Se Produjo un Error al Grabar la Cabecera de la Observación (texto de prueba)")))
        << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(raw(row), before);
}

// "Grabar" of a stored observation on a database file on a read-only disk:
// the box of the failed snapshot carries the cause as the box of the failed
// save after it does. Run by RegisterReadOnlyDisk below in a mount namespace
// of its own, where a second disk is mounted and made read-only.
TEST_F(RegisterFailedSaveTest, EveryBoxOfASaveOnAReadOnlyDiskTellsTheCause)
{
    if (smallDisk().isEmpty())
        GTEST_SKIP() << "run by RegisterReadOnlyDisk.EveryBoxTellsTheCause";
    // A copy kept in rollback mode, which SQLite reads from a read-only disk.
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("ro"))));
    const QString folder = m_dir.filePath(QStringLiteral("ro"));
    const QString onDisk = folder + QStringLiteral("/seguimiento.sqlite");
    exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    const auto sh = [](const QString &script) {
        return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    };
    ASSERT_EQ(sh(QStringLiteral("mount -t tmpfs -o size=4m none '%1'").arg(folder)), 0);
    ASSERT_TRUE(QFile::copy(m_database, onDisk));
    ASSERT_EQ(sh(QStringLiteral("mount -o remount,ro '%1'").arg(folder)), 0);
    m_database = onDisk;
    qputenv("QUOVANT_DB", QFile::encodeName(onDisk));

    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    ASSERT_EQ(s->mObservacionActual.ObservacionSeguimientoId, 1);
    activate();
    ASSERT_TRUE(T::clickToolbar(s->TBarMain, QStringLiteral("BTN_SAV")));
    const QString cause =
        QStringLiteral("no se puede escribir en la base de datos \"%1\": el disco donde está es de solo lectura; no "
                       "se grabó nada")
            .arg(onDisk);
    // After the question, the two boxes and nothing more.
    const QStringList told = messages();
    EXPECT_EQ(told.mid(1).join(QLatin1Char('\n')).toStdString(),
              QStringLiteral("Se Produjo un Error al Grabar el Registro Histórico de la Observación (%1)\n"
                             "Se Produjo un Error al Grabar la Cabecera de la Observación (%1)")
                  .arg(cause)
                  .toStdString());
}

TEST(RegisterReadOnlyDisk, EveryBoxTellsTheCause)
{
    const QvSeguimiento::test::SmallDiskRun run = QvSeguimiento::test::runOnASmallDisk(
        {QStringLiteral("RegisterFailedSaveTest.EveryBoxOfASaveOnAReadOnlyDiskTellsTheCause")});
    if (!run.mounted)
        GTEST_SKIP() << "no file system of its own can be mounted here: " << run.output.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

} // namespace
