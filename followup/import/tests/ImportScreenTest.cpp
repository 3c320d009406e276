// The audit-observation import screen offscreen on a copy of the demo
// database: its texts, the search behind its filters, and the incorporation
// of marked rows, each row in a transaction of its own.
#include "ImportScreenFixture.h"
#include "SmallDisk.h"

#include "ui/WindowObject.h"

#include "grid/Grid.h"
#include "import/FObservacionesImportacion.h"
#include "import/FObservacionesImportacionExcel.h"
#include "register/FObservacionesDetalle.h"
#include "runtime/FSearch.h"
#include "widgets/TextBox.h"
#include "runtime/MFunciones.h"
#include "runtime/ModuleSettings.h"
#include "widgets/ComboBox.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"
#include "grid/testing/GridInput.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>

#include "workbook/Workbook.h"

namespace QvSeguimiento::test {
namespace {

// The setting is appended directly after "In", so it must hold the whole parenthesised list. The
// count has to be above 2, or no visible box would be left to show that only the first two start
// checked.
TEST_F(ImportScreen, RisksLoadedAsBoxesTheFirstTwoChecked)
{
    auto *s = open<FObservacionesImportacion>();
    const int risks = scalar(QStringLiteral("Select Count(*) From Riesgos Where IsEnabled = 1 And RiesgoId In ")
                             + Settings().mRiesgoIncorporacion).toInt();
    ASSERT_GT(risks, 2);
    for (int k = 0; k < FObservacionesImportacion::kRiskBoxes; ++k) {
        // Boxes beyond the number of risks stay hidden. Visibility is asked relative to the
        // screen, so the answer does not depend on whether the window itself is showing.
        EXPECT_EQ(s->chkRiesgoId[k]->isVisibleTo(s), k < risks) << k;
        EXPECT_EQ(s->chkRiesgoId[k]->isChecked(), k < 2) << k;
    }
    EXPECT_EQ(s->chkRiesgoId[0]->text(), QStringLiteral("Alto"));
    EXPECT_EQ(s->Filters().riskIds, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Every combo starts on its empty item: no filter.
    EXPECT_EQ(s->cboAuditoriaId->currentIndex(), 0);
    EXPECT_TRUE(s->cboAuditoriaId->currentText().isEmpty());
    EXPECT_GT(s->cboAuditoriaId->count(), 1);
}

// With seven risks configured, MakeForm has to refuse and leave the screen hidden, rather than
// show it with a risk missing from its boxes.
TEST_F(ImportScreen, SeventhRiskLeavesTheScreenUnmade)
{
    for (int id = 5; id <= 7; ++id)
        exec(QStringLiteral("Insert Into Riesgos (RiesgoId, Riesgo, IsEnabled) Values (%1, 'Extra %1', 1)").arg(id));
    exec(QStringLiteral("Update AplicationParameters Set ParameterValue = '1|2|3|4|5|6|7' "
                        "Where ParameterId = 'HKEY_SEGUIMIENTO_RIESGO_INCORPORACION'"));
    // The settings are loaded after the update because they are read from that table. The screen
    // is made by hand here, since open() expects MakeForm to succeed.
    loadSettings(QStringLiteral("admin"));
    auto *s = new FObservacionesImportacion();
    screen = s;
    s->HWndContainer = qv::ui::WindowObject::wrap(&container);
    EXPECT_FALSE(s->MakeForm());
    EXPECT_FALSE(s->isVisible());
}

// Observation 5 has a risk outside the first two boxes, so it is absent from the first search and
// appears only after the third box is checked and the search runs again. Observation 3 is there
// from the start, which shows that the audit itself was found.
TEST_F(ImportScreen, LowRiskFindingOnlyWithItsBoxChecked)
{
    auto *s = open<FObservacionesImportacion>();
    ASSERT_TRUE(s->cboAuditoriaId->Find(QStringLiteral("2009003")));
    ASSERT_TRUE(s->SearchObservaciones(false));
    EXPECT_EQ(rowOf(s, QStringLiteral("2009003"), 5), -1);
    EXPECT_GE(rowOf(s, QStringLiteral("2009003"), 3), 0);
    s->chkRiesgoId[2]->setChecked(true);
    ASSERT_TRUE(s->SearchObservaciones(false));
    EXPECT_GE(rowOf(s, QStringLiteral("2009003"), 5), 0);
}

TEST_F(ImportScreen, IncorporatingAFindingStoresItWithSnapshotAndRecommendation)
{
    auto *s = open<FObservacionesImportacion>();
    // Read before anything is stored; the row incorporated later is expected under the next
    // number.
    const qint64 before = maxKey();
    ASSERT_TRUE(s->cboAuditoriaId->Find(QStringLiteral("2008005")));
    s->TBarMain->click(QStringLiteral("BTN_FIN"));
    ASSERT_TRUE(mark(s, QStringLiteral("2008005"), 3));
    // Drops what was shown during the search, so that only the messages of the incorporation are
    // examined.
    ui->clear();
    s->TBarMain->click(QStringLiteral("BTN_VAL"));
    EXPECT_TRUE(messages().contains(QStringLiteral("La Observaciones Se Incorporaron con Exito"))) << messages().join(u'\n').toStdString();
    const QString key = QString::number(before + 1);
    // Compares the stored row in one string. The follow-up number equals the new key, and
    // 1900-01-01 stands in the real correction date of a finding not yet corrected, which matches
    // the "before 2000" condition of the search.
    EXPECT_EQ(values(QStringLiteral("Select EstadoId , AuditorId , AuditadoId , AuditoriaId , Auditoria , ObservacionId , "
                                    "ObservacionSeguimientoNumero , GerenciaId , CorreccionEstimada , CorreccionReal From "
                                    "ObservacionesSeguimiento Where ObservacionSeguimientoId = ") + key),
              QStringLiteral("1|A003|E102|2008005|Auditoría de Créditos Casa Central|3|%1|2|2009-03-31|1900-01-01").arg(key));
    // The snapshot is filed under the current day written as a number, so 1 January 2010 would be
    // 20100101.
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimientoHistorico Where ObservacionSeguimientoId = %1 "
                                    "And HistoricoId = %2").arg(key, today())),
              QStringLiteral("1"));
    // The recommendation is copied with its text and management, and its numbering starts at 1
    // within the new follow-up.
    EXPECT_EQ(values(QStringLiteral("Select Recomendacion , GerenciaId , RecomendacionId From "
                                    "ObservacionesSeguimientoRecomendaciones Where ObservacionSeguimientoId = ") + key),
              QStringLiteral("Actualizar las tasaciones de las garantías hipotecarias.|2|1"));
    // The search ran again and no longer offers it.
    EXPECT_EQ(rowOf(s, QStringLiteral("2008005"), 3), -1);
}

// Incorporating on a full disk: the message names the row and adds the data
// layer's cause, read before the row is rolled back, and nothing is stored.
// Run on a small disk of its own by ImportFullDisk below.
TEST_F(ImportScreen, AnIncorporationOnAFullDiskSaysSoAndStoresNothing)
{
    // In an ordinary run no small disk is set, and filling the disk in use is out of the question,
    // so the test skips itself.
    if (smallDisk().isEmpty())
        GTEST_SKIP() << "run by ImportFullDisk.AStoreSaysTheDiskIsFull";
    auto *s = open<FObservacionesImportacion>();
    ASSERT_TRUE(s->cboAuditoriaId->Find(QStringLiteral("2008005")));
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"));
    ASSERT_TRUE(mark(s, QStringLiteral("2008005"), 3));
    // The counts are taken after the search and the marking but before the disk is filled, so a
    // difference later can only come from the failed store.
    const QString counted = counts();
    const QStringList told = storeOnAFullDisk(s->TBarMain);
    // The question whether to incorporate them, then the failure.
    ASSERT_EQ(told.size(), 2) << told.join(u'\n').toStdString();
    // The message is checked by its beginning and its end; the observation's own text, which lies
    // between them, is left out of the comparison.
    EXPECT_TRUE(told.last().startsWith(QStringLiteral("Se Produjo un Error al Grabar la Observacion : [ ")));
    EXPECT_TRUE(told.last().endsWith(QStringLiteral(" ] - de la Auditoria : [ 2008005-Auditoría de Créditos Casa Central ] "
                                                    "(el disco de la base de datos \"%1\" está lleno; no se grabó nada)")
                                         .arg(m_database)))
        << told.last().toStdString();
    // Equal counts in all seven tables show that no part of the row was left behind, neither its
    // history nor its recommendations.
    EXPECT_EQ(counts(), counted);
}

// Both import screens' stores on a disk of their own, filled once the rows
// are on screen. Skipped where no file system can be mounted.
TEST(ImportFullDisk, AStoreSaysTheDiskIsFull)
{
    // The tests are named by strings, which the compiler does not check: a renamed test has to be
    // renamed here as well.
    const SmallDiskRun run = runOnASmallDisk({QStringLiteral("ImportScreen.AnIncorporationOnAFullDiskSaysSoAndStoresNothing"),
                                              QStringLiteral("ImportExcelAdmin.AStoreOnAFullDiskSaysSoAndStoresNothing")});
    // Being unable to mount is a limit of the machine, not a failure of the screens, so it is kept
    // apart from a run that did not pass.
    if (!run.mounted)
        GTEST_SKIP() << "no file system of its own can be mounted here: " << run.output.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

// Two findings of one audit cover different gaps: observation 3 brings two recommendations, while
// observation 4 has no auditee, and its follow-up is stored with auditee 0 and management -1.
TEST_F(ImportScreen, BlankAuditeeAndEstimatedDateFromTheClosingDay)
{
    auto *s = open<FObservacionesImportacion>();
    const qint64 before = maxKey();
    ASSERT_TRUE(s->cboAuditoriaId->Find(QStringLiteral("2009003")));
    ASSERT_TRUE(s->SearchObservaciones(false));
    ASSERT_TRUE(mark(s, QStringLiteral("2009003"), 3));
    ASSERT_TRUE(mark(s, QStringLiteral("2009003"), 4));
    ASSERT_TRUE(s->IncorporateObservaciones());
    // Keys are handed out in the order of the grid, so observation 3 takes the first new key and
    // observation 4 the second.
    const QString first = QString::number(before + 1);
    const QString second = QString::number(before + 2);
    // Two recommendations, numbered in order, each with its own management.
    EXPECT_EQ(values(QStringLiteral("Select RecomendacionId , GerenciaId From ObservacionesSeguimientoRecomendaciones "
                                    "Where ObservacionSeguimientoId = %1 Order By RecomendacionId").arg(first)),
              QStringLiteral("1|3,2|4"));
    // The estimated date is worked out from the day the audit closed, 1 June 2009, plus the
    // configured number of days. A setting of 30 would give 2009-07-01.
    const QDate expected = QDate(2009, 6, 1).addDays(Settings().mDiasImportacion);
    EXPECT_EQ(values(QStringLiteral("Select AuditadoId , AuditorId , GerenciaId , CorreccionEstimada From ObservacionesSeguimiento "
                                    "Where ObservacionSeguimientoId = ") + second),
              QStringLiteral("0|A004|-1|") + expected.toString(QStringLiteral("yyyy-MM-dd")));
}

// Two screens on one database list the same finding. The second, its grid
// older than the first's incorporation, looks again inside its transaction:
// it skips the finding and names it, and stores the other row it marked.
TEST_F(ImportScreen, TwoScreensIncorporateTheSameFindingOnce)
{
    auto *first = open<FObservacionesImportacion>();
    QWidget otherWindow;
    QPointer<FObservacionesImportacion> second = secondScreen(otherWindow);
    ASSERT_TRUE(second);
    // Both screens search and mark before either one stores. This leaves the second with a grid
    // that still offers the finding after the first has taken it.
    for (FObservacionesImportacion *s : {first, second.data()}) {
        s->TBarMain->click(QStringLiteral("BTN_FIN"));
        ASSERT_TRUE(mark(s, QStringLiteral("2009003"), 3));
    }
    // A second row, marked only here, shows that skipping one finding does not stop the others.
    ASSERT_TRUE(mark(second, QStringLiteral("2008005"), 3));
    const qint64 before = maxKey();
    // The title is read from the audit's own table, because the message has to quote it for the
    // finding that was skipped.
    const QString title = scalar(QStringLiteral("Select Observacion From AuditoriasObservaciones Where AuditoriaId = "
                                                "'2009003' And ObservacionId = 3"));
    ui->clear();
    first->TBarMain->click(QStringLiteral("BTN_VAL"));
    EXPECT_TRUE(messages().contains(QStringLiteral("La Observaciones Se Incorporaron con Exito")))
        << messages().join(u'\n').toStdString();
    ui->clear();
    second->TBarMain->click(QStringLiteral("BTN_VAL"));
    // The second screen stores one row and skips one. For the skipped row it gives the follow-up
    // number assigned by the first screen, which is one above the old maximum.
    EXPECT_TRUE(messages().contains(
        QStringLiteral("Se Incorporaron 1 Observaciones; 1 ya se Encuentran en Seguimiento:\r\n"
                       "Auditoría [ 2009003 ] - Observación [ 3 - %1 ] - Seguimiento [ %2 ]")
            .arg(title)
            .arg(before + 1)))
        << messages().join(u'\n').toStdString();
    // The two keys follow each other without a gap, so the skipped finding did not use one up.
    EXPECT_EQ(values(QStringLiteral("Select AuditoriaId , ObservacionId , ObservacionSeguimientoId From ObservacionesSeguimiento "
                                    "Where ObservacionSeguimientoId > %1 Order By ObservacionSeguimientoId").arg(before)),
              QStringLiteral("2009003|3|%1,2008005|3|%2").arg(before + 1).arg(before + 2));
    // Both grids, searched again, offer neither.
    for (FObservacionesImportacion *s : {first, second.data()}) {
        s->TBarMain->click(QStringLiteral("BTN_FIN"));
        EXPECT_EQ(rowOf(s, QStringLiteral("2009003"), 3), -1);
        EXPECT_EQ(rowOf(s, QStringLiteral("2008005"), 3), -1);
    }
    // The fixture's screen pointer holds only the first screen, so this one is closed here, before
    // its window goes out of scope.
    second->KillForm();
    QApplication::processEvents();
}

// Many rows found under follow-up when their turn came: the message says
// the outcome first, lists as many of them as the message box shows without
// scrolling, and counts the rest.
TEST_F(ImportScreen, SkippedRowsAreListedAsFarAsTheMessageShowsThem)
{
    // Forty more findings of one audit, each with a long title.
    const QString columns = QStringLiteral(
        "AuditoriaId , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId , ObservacionId , Observacion , Descripcion , "
        "ComentarioAuditor , Consecuencia , ComentarioAuditado , CorreccionEstimada , CorreccionReal , RiesgoId , "
        "PrioridadId , Valor , TipoObservacionId , AuditadoId , IsEnabled , IsActive , Usuario");
    // The recursive query counts K from 1 to 40 and copies observation 3 once for each, as numbers
    // 101 to 140. The selected columns are the same list with the number and title replaced by
    // expressions. That pair of names occurs once, since TipoObservacionId is followed by
    // AuditadoId, and the list is copied first because replace changes it in place.
    exec(QStringLiteral("With Recursive N(K) As (Select 1 Union All Select K + 1 From N Where K < 40) "
                        "Insert Into AuditoriasObservaciones (%1) Select %2 From AuditoriasObservaciones , N "
                        "Where AuditoriaId = '2009003' And ObservacionId = 3")
             .arg(columns, QString(columns).replace(QStringLiteral("ObservacionId , Observacion"),
                                                    QStringLiteral("100 + K , 'Hallazgo copiado número ' || K || "
                                                                   "' sobre conciliaciones bancarias pendientes'"))));
    auto *first = open<FObservacionesImportacion>();
    QWidget otherWindow;
    QPointer<FObservacionesImportacion> second = secondScreen(otherWindow);
    ASSERT_TRUE(second);
    // Both grids must be filled before the first screen stores, or the second would not list the
    // copies at all.
    for (FObservacionesImportacion *s : {first, second.data()})
        s->TBarMain->click(QStringLiteral("BTN_FIN"));
    // The first screen takes the copies; the second marks them and one more.
    for (int k = 1; k <= 40; ++k) {
        ASSERT_TRUE(mark(first, QStringLiteral("2009003"), 100 + k)) << k;
        ASSERT_TRUE(mark(second, QStringLiteral("2009003"), 100 + k)) << k;
    }
    // The one row that the second screen can still store, which gives the message its "1" beside
    // the 40 skipped.
    ASSERT_TRUE(mark(second, QStringLiteral("2008005"), 3));
    ui->clear();
    first->TBarMain->click(QStringLiteral("BTN_VAL"));
    ui->clear();
    // The box as it is shown: its text whole without scrolling, and grown
    // so far that another row would not have fitted.
    bool looked = false;
    // Called for each dialog while it is on screen, the only time its size can be measured.
    // Dialogs other than the list of skipped rows are passed over.
    ui->onDialog = [&](QDialog *box, const qv::ui::Shown &what) {
        if (what.kind != QLatin1String("message") || !what.text.contains(QStringLiteral("ya se Encuentran")))
            return;
        looked = true;
        EXPECT_EQ(box->findChild<QScrollArea *>(), nullptr);
        const auto *label = box->findChild<QLabel *>(QStringLiteral("LMessage"));
        ASSERT_TRUE(label);
        // A label given less height than its text needs at that width would cut lines off, so this
        // shows that the whole text is visible.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        // The limit is two thirds of the usable screen height: 1080 usable pixels would allow a
        // box of 720.
        const int tallest = box->screen()->availableGeometry().height() * 2 / 3;
        EXPECT_LE(box->height(), tallest);
        // The box must also end within three text lines of the limit. With a limit of 720 and
        // lines of 16, a box of 680 passes, as 680 + 48 is 728, but one of 660 fails, as it
        // reaches only 708.
        EXPECT_GT(box->height() + 3 * label->fontMetrics().lineSpacing(), tallest);
    };
    second->TBarMain->click(QStringLiteral("BTN_VAL"));
    // The callback refers to local variables of this test, so it is removed before they go out of
    // scope.
    ui->onDialog = nullptr;
    // The checks inside the callback run only if the expected box appears; without this line the
    // test could pass without having made them.
    EXPECT_TRUE(looked);
    const QStringList shown = messages().filter(QStringLiteral("ya se Encuentran"));
    ASSERT_EQ(shown.size(), 1) << messages().join(u'\n').toStdString();
    const QStringList lines = shown.first().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.first(), QStringLiteral("Se Incorporaron 1 Observaciones; 40 ya se Encuentran en Seguimiento:"));
    // The first line is the outcome and the last the count of the rest, so what lies between is
    // the list. With 25 lines, 23 rows are listed and the last line must read "y 17 más".
    const qsizetype listed = lines.size() - 2;
    ASSERT_GT(listed, 0);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Auditoría [ 2009003 ] - Observación [ 101 - Hallazgo copiado")))
        << lines[1].toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("y %1 más").arg(40 - listed));
    second->KillForm();
    QApplication::processEvents();
}

TEST_F(ImportScreen, FailedSearchQueryIsToldFromAnEmptyResult)
{
    auto *s = open<FObservacionesImportacion>();
    ASSERT_TRUE(s->cboAuditoriaId->Find(QStringLiteral("2009003")));
    // Renaming a table that the search reads makes the query itself fail, where a filter that
    // matches nothing would only give an empty result.
    exec(QStringLiteral("Alter Table AuditoriasProcesos Rename To AuditoriasProcesosGone"));
    // A failure returns false and shows exactly one message, and the grid is left without rows.
    EXPECT_FALSE(s->SearchObservaciones(false));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Atención se ha producido un error el la busqueda de Observaciones [")))
        << messages().first().toStdString();
    EXPECT_EQ(s->GRDetail->rowCount(), 0);
}

} // namespace
} // namespace QvSeguimiento::test

namespace QvSeguimiento::test {
namespace {

TEST_F(ImportScreen, GroupRowsAreSkippedAndUseNoKey)
{
    auto *s = open<FObservacionesImportacion>();
    // Viewing by audit puts a heading row above each group; this is where the rows with a type
    // other than 0 come from.
    s->optViewAs[1]->setChecked(true);
    ASSERT_TRUE(s->SearchObservaciones(false));
    int groups = 0;
    for (int r = 0; r < s->GRDetail->rowCount(); ++r)
        groups += s->GRDetail->rowType(r) != 0 ? 1 : 0;
    EXPECT_GT(groups, 0);
    // Heading rows in the group style, dates shown as days.
    const QAbstractItemModel *model = s->GRDetail->view()->model();
    const int estimada = s->GRDetail->columnIndex(QStringLiteral("CorreccionEstimada"));
    int dates = 0;
    for (int r = 0; r < s->GRDetail->rowCount(); ++r) {
        const QModelIndex cell = model->index(r, estimada);
        if (s->GRDetail->rowType(r) != 0) {
            EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(168, 186, 218)) << r;
            EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white)) << r;
        } else if (!cell.data().toString().isEmpty()) {
            // Data cells must show day, month and year with four digits and no time of day; empty
            // dates are passed over.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(cell.data().toString()).hasMatch())
                << cell.data().toString().toStdString();
            ++dates;
        }
    }
    // Without at least one date the pattern would never have been tried, and the loop would prove
    // nothing.
    EXPECT_GT(dates, 0);
    const qint64 before = maxKey();
    // Marked in the opposite order to the display, so the order of the new keys shows that the
    // rows are taken from the top of the grid and not in the order of marking.
    ASSERT_TRUE(mark(s, QStringLiteral("2009003"), 4));
    ASSERT_TRUE(mark(s, QStringLiteral("2008005"), 3));
    ASSERT_TRUE(s->IncorporateObservaciones());
    // Display order: by audit, so 2008005 first.
    EXPECT_EQ(values(QStringLiteral("Select AuditoriaId , ObservacionId From ObservacionesSeguimiento Where ObservacionSeguimientoId > %1 "
                                    "Order By ObservacionSeguimientoId").arg(before)),
              QStringLiteral("2008005|3,2009003|4"));
}

// Neither import screen has reports: their report button shows no words
// and no arrow (no menu is behind it), and a click on it shows nothing and
// changes nothing.
TEST_F(ImportScreen, ReportButtonHasNoWordsAndDoesNothing)
{
    auto *search = open<FObservacionesImportacion>();
    ASSERT_TRUE(search->SearchObservaciones(false));
    auto *workbook = open<FObservacionesImportacionExcel>();
    // Both tuples must have the same type for this list to compile, so the toolbar and grid
    // members of the two screens have to keep matching types.
    for (const auto &[name, bar, grid] : {std::tuple{"M01IMP", search->TBarMain, search->GRDetail},
                                          std::tuple{"M02IMP", workbook->TBarMain, workbook->GRDetail}}) {
        SCOPED_TRACE(name);
        const int at = bar->position(QStringLiteral("BTN_REP"));
        // The button has to exist first; blank captions and a click without effect say something
        // only about a button that is really there.
        ASSERT_GE(at, 0);
        EXPECT_EQ(bar->buttonCaption(at).trimmed(), QString());
        const auto *face = bar->findChild<QToolButton *>(QStringLiteral("BTN_REP"));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->text().trimmed(), QString());
        const int rows = grid->rowCount();
        ui->clear();
        // The click is followed by a round of events, so that a dialog or popup opened with a
        // delay would show up in the checks below.
        ASSERT_TRUE(qv::widgets::testing::clickToolbar(bar, QStringLiteral("BTN_REP")));
        QApplication::processEvents();
        EXPECT_TRUE(ui->shown().isEmpty());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(grid->rowCount(), rows);
    }
}

TEST_F(ImportScreen, MoreThan500RowsAskFirstExceptAfterAnIncorporation)
{
    // Numbers 100 to 600 give 501 rows, enough to pass the limit without the demo's own findings.
    // They carry risk 1, one of the boxes checked at the start, so the default filters let them
    // through.
    exec(QStringLiteral("With Recursive n(i) As ( Select 100 Union All Select i + 1 From n Where i < 600 ) "
                        "Insert Into AuditoriasObservaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, "
                        "ObservacionId, Observacion, Descripcion, ComentarioAuditor, Consecuencia, ComentarioAuditado, "
                        "CorreccionEstimada, CorreccionReal, RiesgoId, PrioridadId, Valor, TipoObservacionId, AuditadoId, "
                        "IsEnabled, IsActive, Usuario) Select '2009003', 1, 3, 1, 1, 1, i, 'Hallazgo ' || i, '', '', '', '', "
                        "'2009-09-30', '1900-01-01', 1, 1, 0, 2, 'E400', 1, 1, 'rnunez' From n"));
    auto *s = open<FObservacionesImportacion>();
    // Answering No to the question is no error: the search still returns true, but loads no rows.
    ui->answerYes = false;
    ASSERT_TRUE(s->SearchObservaciones(false));
    ASSERT_EQ(messages().size(), 1);
    const QRegularExpression question(QStringLiteral("^La Consulta Seleccionada Tiene \\[ (\\d+) \\] Desea Ver la Información$"));
    const auto match = question.match(messages().first());
    ASSERT_TRUE(match.hasMatch()) << messages().first().toStdString();
    // The number named in the question is kept, to be compared with the rows loaded once the
    // question is skipped.
    const int n = match.captured(1).toInt();
    EXPECT_GT(n, 500);
    EXPECT_EQ(s->GRDetail->rowCount(), 0);
    ui->clear();
    // Passing true takes the path used after an incorporation: the same search asks nothing and
    // fills the grid with the number of rows announced before.
    ASSERT_TRUE(s->SearchObservaciones(true));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(s->GRDetail->rowCount(), n);
}

// The file written is a workbook named so: ".xlsx" for a name with none or
// with ".xls". A file of the name finally used is asked about first, and a
// No leaves it as it was. Dates are written as dates, numbers as numbers.
TEST_F(ImportScreen, ExportWritesAnXlsxNamedSoWithDatesAsDates)
{
    auto *s = open<FObservacionesImportacion>();
    ASSERT_TRUE(s->cboAuditoriaId->Find(QStringLiteral("2008005")));
    ASSERT_TRUE(s->SearchObservaciones(false));
    ASSERT_GT(s->GRDetail->rowCount(), 0);
    struct
    {
        const char *chosen;
        const char *written;
    } const cases[] = {{"datos", "datos.xlsx"}, {"informe.xlsx", "informe.xlsx"}, {"viejo.XLS", "viejo.xlsx"},
                       {"otro.Xls", "otro.xlsx"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        ui->file = m_dir.filePath(QString::fromLatin1(c.chosen));
        ui->clear();
        EXPECT_TRUE(s->ExportGrid());
        EXPECT_EQ(ui->shown().first().kind, QStringLiteral("save-file"));
        EXPECT_EQ(ui->shown().first().text, QStringLiteral("Excel Files (*.xlsx)"));
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Se ha Realizado la Exportación de Datos")});
        // Where the name was changed, no file may be left under the name chosen: "datos" gives
        // only "datos.xlsx".
        EXPECT_FALSE(QFile::exists(m_dir.filePath(QString::fromLatin1(c.chosen))) && QLatin1String(c.chosen) != QLatin1String(c.written));
        auto book = qv::workbook::Workbook::open(m_dir.filePath(QString::fromLatin1(c.written)));
        ASSERT_TRUE(book);
        // The workbook has one row more than the grid, for the captions.
        EXPECT_EQ(book->lastRow(), s->GRDetail->rowCount() + 1);
    }

    // "viejo.xls" again: the question names viejo.xlsx, the name written.
    const QString viejo = m_dir.filePath(QStringLiteral("viejo.xlsx"));
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // The existing file is written again on each pass with a known text, so its first bytes
        // tell afterwards whether it was replaced.
        QFile mark(viejo);
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
        mark.write("anterior");
        mark.close();
        // The name chosen ends in .xls, and no such file was left by the loop above. The question
        // can therefore only come from checking the name that will be written.
        ui->file = m_dir.filePath(QStringLiteral("viejo.xls"));
        ui->answerYes = yes;
        ui->clear();
        // The export returns the answer given: false after a No, with the old text still in place,
        // and true after a Yes.
        EXPECT_EQ(s->ExportGrid(), yes);
        ASSERT_GE(ui->shown().size(), 2);
        EXPECT_EQ(ui->shown()[0].kind, QStringLiteral("save-file"));
        EXPECT_EQ(ui->shown()[1].text, QStringLiteral("El Archivo [ %1 ] ya Existe, Desea Reemplazarlo?")
                                           .arg(QDir::toNativeSeparators(viejo)));
        QFile after(viejo);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll().startsWith("anterior"), !yes);
    }
    ui->answerYes = false;

    // The dates of the grid are dates of the workbook, its numbers numbers.
    auto book = qv::workbook::Workbook::open(m_dir.filePath(QStringLiteral("datos.xlsx")));
    ASSERT_TRUE(book);
    int dates = 0, numbers = 0;
    QStringList captions;
    for (int c = 1; c <= book->lastColumn(1); ++c)
        captions << book->shownText(1, c);
    // Columns are found by caption, as the workbook need not number them like the grid. Its
    // columns count from 1, so one is added, and a caption not found gives -1 + 1 = 0, which the
    // checks below catch.
    const int estimada = int(captions.indexOf(s->GRDetail->column(s->GRDetail->columnIndex(QStringLiteral("CorreccionEstimada"))).caption)) + 1;
    const int number = int(captions.indexOf(s->GRDetail->column(s->GRDetail->columnIndex(QStringLiteral("ObservacionId"))).caption)) + 1;
    ASSERT_GT(estimada, 0);
    ASSERT_GT(number, 0);
    for (int r = 2; r <= book->lastRow(); ++r) {
        // Row 1 holds the captions, so workbook row 2 belongs to grid row 0.
        const int row = r - 2;
        const QVariant when = s->GRDetail->cell(row, QStringLiteral("CorreccionEstimada"));
        const qv::workbook::Cell cell = book->cell(r, estimada);
        // Only rows that have an estimated date are compared; the count of dates below makes sure
        // there was at least one.
        if (when.isValid() && !when.isNull()) {
            ASSERT_EQ(cell.kind, qv::workbook::Cell::Kind::Date) << r;
            EXPECT_EQ(cell.date.date(), when.toDateTime().date()) << r;
            ++dates;
        }
        ASSERT_EQ(book->cell(r, number).kind, qv::workbook::Cell::Kind::Number) << r;
        EXPECT_EQ(book->cell(r, number).number, s->GRDetail->cell(row, QStringLiteral("ObservacionId")).toDouble()) << r;
        ++numbers;
    }
    EXPECT_GT(dates, 0);
    EXPECT_GT(numbers, 0);
    // The unattended UI was given a file name for its save dialogs; it is cleared again at the
    // end.
    ui->file.clear();
}

} // namespace
} // namespace QvSeguimiento::test

namespace QvSeguimiento::test {
namespace {

TEST_F(ImportScreen, EntityAndCycleFillTheListsBelowThem)
{
    auto *s = open<FObservacionesImportacion>();
    EXPECT_EQ(s->cboEjercicioId->count(), 0);
    // An empty entity leaves the lists as they are.
    s->cboEntidadId->setCurrentIndex(0);
    // The handler is called directly, as setting the index is not relied on to run it.
    s->cboEntidadId_Click();
    EXPECT_EQ(s->cboEjercicioId->count(), 0);
    ASSERT_TRUE(s->cboEntidadId->Find(QStringLiteral("1")));
    s->cboEntidadId_Click();
    const int years = scalar(QStringLiteral("Select Count(*) From EntidadesEjercicios Where IsEnabled = 1 And EntidadId = 1")).toInt();
    // One more than the number of years, because the list starts with an empty item that means no
    // filter.
    EXPECT_EQ(s->cboEjercicioId->count(), years + 1);
    EXPECT_TRUE(s->cboEjercicioId->itemText(0).isEmpty());
    EXPECT_GT(s->cboCicloId->count(), 1);
    s->cboCicloId->setCurrentIndex(1);
    s->cboCicloId_Click();
    // The combo shows the id, a dash and the name; the part before the dash is the id the count
    // needs.
    const QString cycle = GetToken(s->cboCicloId->currentText(), QStringLiteral("-"), 0);
    // The empty item is taken off before comparing, and each process number is counted once, even
    // if several rows of the cycle carry it.
    EXPECT_EQ(s->cboProcesoId->count() - 1,
              scalar(QStringLiteral("Select Count(Distinct ProcesoId) From Procesos Where IsEnabled = 1 And CicloId = ") + cycle).toInt());
}

TEST_F(ImportScreen, MarkingTakesSelectedDataRowsOnly)
{
    auto *s = open<FObservacionesImportacion>();
    // Grouped by audit, so that heading rows lie among the data rows and are selected along with
    // them.
    s->optViewAs[1]->setChecked(true);
    ASSERT_TRUE(s->SearchObservaciones(false));
    const int selection = s->GRDetail->columnIndex(QStringLiteral("Selection"));
    for (int r = 0; r < s->GRDetail->rowCount(); ++r)
        s->GRDetail->setRowSelected(r, true);
    // Marks with 1 and unmarks with 0 over the same selection, which has to outlast the first call
    // for the second to have rows to work on.
    s->MarkSelected(1);
    for (int r = 0; r < s->GRDetail->rowCount(); ++r)
        if (s->GRDetail->rowType(r) == 0) {
            EXPECT_EQ(s->GRDetail->cell(r, selection).toInt(), 1) << r;
        }
    s->MarkSelected(0);
    for (int r = 0; r < s->GRDetail->rowCount(); ++r)
        if (s->GRDetail->rowType(r) == 0) {
            EXPECT_EQ(s->GRDetail->cell(r, selection).toInt(), 0) << r;
        }
}

} // namespace
} // namespace QvSeguimiento::test

namespace QvSeguimiento::test {
namespace {

// The dialog must show the finding of the current row, and only its OK answer may mark that row.
TEST_F(ImportScreen, DetailDialogMarksTheRowOnMarcarOnly)
{
    auto *s = open<FObservacionesImportacion>();
    ASSERT_TRUE(s->SearchObservaciones(false));
    const int r = rowOf(s, QStringLiteral("2008005"), 3);
    ASSERT_GE(r, 0);
    s->GRDetail->setCurrentRow(r);
    // Cancel has to come first: the row starts unmarked, so it must still be 0 after it. In the
    // other order the mark left by OK would still be there when Cancel is checked.
    for (const char *answer : {"Cancel", "OK"}) {
        QString shown;
        // The texts are read while the dialog is open, then its answer is queued. The variable
        // starts empty on each pass, so a dialog that never opened fails the comparison.
        ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
            if (auto *detail = qobject_cast<FObservacionesDetalle *>(dialog))
                shown = detail->txtObservacion->text() + QLatin1Char('|') + detail->txtRiesgoPrioridad->text();
            ui->queueAnswer(QString::fromLatin1(answer));
        };
        s->mnuObservacionDetalle_Click();
        ui->onDialog = nullptr;
        EXPECT_EQ(shown, QStringLiteral("3 - Garantías sin tasación actualizada|Medio - 2")) << answer;
        EXPECT_EQ(s->GRDetail->cell(r, QStringLiteral("Selection")).toInt(), QLatin1String(answer) == QLatin1String("OK") ? 1 : 0)
            << answer;
    }
}

} // namespace
} // namespace QvSeguimiento::test

namespace QvSeguimiento::test {
namespace {

// The picker must offer every closed audit and no other, and what is chosen there must end up
// selected in the screen's combo.
TEST_F(ImportScreen, AuditPickerSelectsTheChosenClosedAudit)
{
    auto *s = open<FObservacionesImportacion>();
    int offered = -1;
    QString chosen;
    const char *answer = "OK";
    // The callback captures by reference: it hands back the number of rows and the id chosen, and
    // it reads the answer afresh each time, which is how the second opening gets a Cancel.
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *search = qobject_cast<FSearch *>(dialog);
        ASSERT_TRUE(search);
        offered = search->totalRows();
        search->GRDetail->setCurrentRow(0);
        chosen = search->GRDetail->cell(0, QStringLiteral("AuditoriaId")).toString();
        ui->queueAnswer(QString::fromLatin1(answer));
    };
    s->IAuditorialId_Click();
    EXPECT_EQ(offered, scalar(QStringLiteral("Select Count(*) From AuditoriasHeader Where EstadoId = 5")).toInt());
    // An empty id could match an empty combo text, so the comparison below would mean nothing
    // without this check.
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_EQ(GetToken(s->cboAuditoriaId->currentText(), QStringLiteral("-"), 0), chosen);
    // Closed without a choice: the combo stays as it was.
    s->cboAuditoriaId->setCurrentIndex(0);
    // The combo is back on its empty item, and the callback still selects a row in the dialog. If
    // a cancelled choice were applied all the same, the index would move away from 0.
    answer = "Cancel";
    s->IAuditorialId_Click();
    ui->onDialog = nullptr;
    EXPECT_EQ(s->cboAuditoriaId->currentIndex(), 0);
}

} // namespace
} // namespace QvSeguimiento::test

namespace QvSeguimiento::test {
namespace {

// The grid shows id and name joined by a dash, and the name may contain dashes too, so only the
// first one separates them.
TEST_F(ImportScreen, AuditNameKeepsEverythingAfterTheFirstDash)
{
    auto *s = open<FObservacionesImportacion>();
    ASSERT_TRUE(s->SearchObservaciones(false));
    const int r = rowOf(s, QStringLiteral("2008005"), 3);
    ASSERT_GE(r, 0);
    // The cell is changed in the grid alone, with two more dashes in the name. The stored name
    // must be this text, which shows that it is taken from the cell. The row is looked up
    // beforehand, while the cell still has its original text.
    s->GRDetail->setCell(r, QStringLiteral("AuditoriaId"), QStringLiteral("2008005-Créditos - Casa Central - 2008"));
    s->GRDetail->setCell(r, QStringLiteral("Selection"), 1);
    const qint64 before = maxKey();
    ASSERT_TRUE(s->IncorporateObservaciones());
    // Splitting at every dash would have cut the name down to "Créditos"; the whole remainder has
    // to arrive, with its inner spaces and dashes.
    EXPECT_EQ(values(QStringLiteral("Select AuditoriaId , Auditoria From ObservacionesSeguimiento Where ObservacionSeguimientoId = %1")
                         .arg(before + 1)),
              QStringLiteral("2008005|Créditos - Casa Central - 2008"));
}

} // namespace
} // namespace QvSeguimiento::test
