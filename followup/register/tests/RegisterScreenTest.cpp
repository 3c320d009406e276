// The register screen driven offscreen: the empty screen, loads, searches,
// state rights, the consult mode, a new observation, the guard, the
// cascades and the grid export.
#include "RegisterFixture.h"

#include "automation/ClassRegistry.h"
#include "controls/QVLabel.h"
#include "grid/Grid.h"
#include "runtime/FSearch.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "ui/WindowObject.h"
#include "widgets/CaptionFrame.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/TabControl.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

using namespace QvSeguimiento;
using QvSeguimiento::test::RegisterFixture;

namespace {

// Compared whole against messages(), so it has to match the screen's text to the letter, accents
// and capitals included.
const QString kGuard = QStringLiteral("No se Puede Modificar la Observacion Actual, ya que se Encuentra Relacionada");

// Reads the key column by name, so a change of column order does no harm. The keys come back in
// row order, which the callers rely on: an index in this list is also a row number of the grid.
QList<int> GridKeys(const qv::grid::Grid *grid)
{
    QList<int> keys;
    for (int r = 0; r < grid->rowCount(); ++r)
        keys << grid->cell(r, QStringLiteral("ObservacionSeguimientoId")).toInt();
    return keys;
}

// Detail buttons enabled, by key, up to "DEL_REL".
QStringList EnabledDetailButtons(const qv::widgets::Toolbar *bar)
{
    // Positions count from 1, and the last five are left out: with 12 buttons it looks at 1 to 7.
    // EXP_XLS and CFG_GRD stay enabled even on an empty screen, so counting them would spoil the
    // checks for an empty list. A button added behind DEL_REL means changing the 5.
    QStringList keys;
    for (int pos = 1; pos <= bar->buttonCount() - 5; ++pos)
        if (!bar->isSeparator(pos) && bar->buttonEnabled(pos))
            keys << bar->key(pos);
    return keys;
}

// The fixture's open() gives each test a screen in ADM or CON mode, for a user and with an
// observation loaded when a key is passed. From then on exec() and scalar() work on the database,
// while ui records the boxes and dialogs shown and supplies their answers. The tests write to the
// seed rows, so expected counts and texts are mostly queried rather than written down here.
class RegisterScreenTest : public RegisterFixture
{
};

TEST_F(RegisterScreenTest, TheHostOpensTheRegisterForBothCodes)
{
    // Each pass has its own window and entry object. The entry is declared after the window and so
    // is destroyed before it. M01NEW has to open the screen in ADM mode and M01CON in CON mode.
    for (const char *code : {"M01NEW", "M01CON"}) {
        QWidget window;
        window.resize(1000, 700);
        window.show();
        setUser(QStringLiteral("admin"));
        auto entry = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CObject"));
        entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QvSeguimiento"));
        entry->set(QStringLiteral("ObjectName"), QString::fromLatin1(code));
        entry->set(QStringLiteral("hwnd"), qv::ui::WindowObject::wrap(&window));
        entry->call(QStringLiteral("Build"), {});
        auto *shown = window.findChild<FObservacionesABM *>();
        // An ASSERT, because the pointer is used on the next lines; an EXPECT would go on and
        // crash on null.
        ASSERT_TRUE(shown) << code;
        EXPECT_TRUE(shown->isVisible()) << code;
        EXPECT_EQ(shown->Mode(), QLatin1String(code) == QLatin1String("M01NEW") ? QStringLiteral("ADM")
                                                                                   : QStringLiteral("CON"));
        entry->call(QStringLiteral("Kill"), {});
        // Lets the events left by Kill run while the window still exists; it is destroyed at the
        // end of this pass.
        QApplication::processEvents();
    }
}

TEST_F(RegisterScreenTest, EmptyScreen)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"));
    // A key of -1 stands for no observation on screen. The later tests check the same value to see
    // that the screen was cleared.
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, -1);
    EXPECT_EQ(s->mObservacionActual.EstadoId, 0);
    EXPECT_EQ(s->lblEstadoId->text(), QStringLiteral("Estado"));
    EXPECT_EQ(s->lblCorreccion->Caption(), QStringLiteral("F.Corrección (Estimada/Real)"));
    EXPECT_EQ(s->lblEntidadId->Caption(), QStringLiteral("Entidad"));
    EXPECT_FALSE(s->dtpCorreccionReal->hasDate());
    EXPECT_TRUE(s->dtpCorreccionEstimada->hasDate());
    // One item for each percentage from 0 to 100, hence 101, with the index equal to the value. An
    // ASSERT, since item 100 is read below.
    ASSERT_EQ(s->cboPCTAvance->count(), 101);
    EXPECT_EQ(s->cboPCTAvance->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(s->cboPCTAvance->itemText(100), QStringLiteral("100"));
    EXPECT_FALSE(s->mSearchBase.isEmpty());
    // These grids have their columns before any row is loaded, so an empty screen still shows the
    // headings.
    for (int k : {3, 5, 7, 8}) {
        EXPECT_EQ(s->GRDetail[k]->rowCount(), 0) << k;
        EXPECT_GT(s->GRDetail[k]->columnCount(), 0) << k;
    }
    // Nothing on screen: every tab leaves the detail buttons disabled but the
    // export and the column layout.
    for (int tab = 0; tab < FObservacionesABM::kTabs; ++tab) {
        s->TContainer->setSelectedTab(tab);
        EXPECT_TRUE(EnabledDetailButtons(s->TBarDetail).isEmpty()) << tab;
        EXPECT_TRUE(s->TBarDetail->buttonEnabled(QStringLiteral("EXP_XLS")));
        EXPECT_TRUE(s->TBarDetail->buttonEnabled(QStringLiteral("CFG_GRD")));
        EXPECT_TRUE(s->QVDetail[tab]->isVisible());
    }
    for (const char *key : {"BTN_NEW", "BTN_SAV", "BTN_VAL", "BTN_PRO"})
        EXPECT_TRUE(s->TBarMain->buttonEnabled(QString::fromLatin1(key))) << key;
}

TEST_F(RegisterScreenTest, LoadsObservations)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"));
    struct Case
    {
        int key;
        const char *label;
    };
    // The label is the state in brackets. Observation 5 hangs under another one, so it gets the
    // "Obs.Relacionada" prefix as well; 1 has the same state and goes without it.
    const Case cases[] = {{1, "[ Pendiente ]"}, {3, "[ Respondida ]"}, {4, "[ Con Prórroga ]"},
                          {5, "Obs.Relacionada [ Pendiente ]"}};
    for (const Case &c : cases) {
        ASSERT_TRUE(s->LoadObservacion(c.key)) << c.key;
        EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, c.key);
        EXPECT_EQ(s->lblEstadoId->text(), QString::fromUtf8(c.label)) << c.key;
        // The expected text is queried by key, so the check follows the seed data. It is compared
        // unformatted: the box must show the stored text as it is.
        EXPECT_EQ(s->txtObservacion->text(),
                  scalar(QStringLiteral("Select Observacion From ObservacionesSeguimiento Where "
                                        "ObservacionSeguimientoId = %1").arg(c.key)));
        EXPECT_EQ(s->txtObservacionSeguimientoNumero->text(), QStringLiteral("OS-%1").arg(c.key));
        // The item's text carries more than the id, so only its id part is compared with the
        // stored column.
        EXPECT_EQ(qv::widgets::ComboBox::itemId(s->cboEntidadId->currentText()),
                  scalar(QStringLiteral("Select EntidadId From ObservacionesSeguimiento Where "
                                        "ObservacionSeguimientoId = %1").arg(c.key)));
        EXPECT_EQ(s->cboPCTAvance->currentText(),
                  scalar(QStringLiteral("Select PCTAvance From ObservacionesSeguimiento Where "
                                        "ObservacionSeguimientoId = %1").arg(c.key)));
    }
}

TEST_F(RegisterScreenTest, LoadShowsDatesGridsAndStyles)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    // Stored 1900-01-01: no date shown.
    EXPECT_EQ(s->mObservacionActual.CorreccionReal, QDate(1900, 1, 1));
    EXPECT_FALSE(s->dtpCorreccionReal->hasDate());
    EXPECT_EQ(s->dtpCorreccionReal->shownText(), QString());

    // 1 is the main observation: its related ones, ascending, never itself.
    qv::grid::Grid *related = s->GRDetail[8];
    const QList<int> under1 = GridKeys(related);
    // The count shows that no related row is missing, and the order check below that they ascend.
    // is_sorted would accept a repeated key, so neither check alone is enough.
    EXPECT_EQ(under1.size(),
              scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionRelacionId = 1")).toInt());
    EXPECT_TRUE(under1.contains(5) && under1.contains(6));
    EXPECT_TRUE(std::is_sorted(under1.begin(), under1.end()));
    for (int r = 0; r < related->rowCount(); ++r)
        EXPECT_EQ(related->rowStyle(r), QStringLiteral("ObservacionRaizNO"));
    // Row 0 belongs to observation 5, the first one under 1. Style 103 of Convert gives
    // dd/mm/yyyy, the format the grid shows.
    EXPECT_EQ(related->cell(0, 1).toString().toStdString(),
              scalar(QStringLiteral("Select Convert(VarChar(10), AuditoriaFecha, 103) From ObservacionesSeguimiento "
                                    "Where ObservacionSeguimientoId = 5"))
                  .toStdString());
    // The grid has rows and still refuses editing in place, even in ADM mode.
    EXPECT_TRUE(s->GRDetail[5]->rowCount() > 0);
    EXPECT_FALSE(s->GRDetail[5]->allowEdit());

    // 5 hangs under 1: its main observation in the main style, its sibling plain.
    ASSERT_TRUE(s->LoadObservacion(5));
    const QList<int> of5 = GridKeys(related);
    EXPECT_FALSE(of5.contains(5));
    // Asserted before the styles are read: indexOf gives -1 for a missing key, which would be
    // passed on as a row number.
    ASSERT_TRUE(of5.contains(1) && of5.contains(6));
    // The index in the key list is the row, since GridKeys keeps the grid's order.
    EXPECT_EQ(related->rowStyle(int(of5.indexOf(1))), QStringLiteral("ObservacionRaizSI"));
    EXPECT_EQ(related->rowStyle(int(of5.indexOf(6))), QStringLiteral("ObservacionRaizNO"));

    // Answers: a date of 2009 shows, the stored empty date does not.
    ASSERT_TRUE(s->LoadObservacion(3));
    ASSERT_GE(s->GRDetail[7]->rowCount(), 1);
    // Only the first ten characters count, the yyyy-MM-dd part, so a time behind the date makes no
    // difference.
    EXPECT_EQ(s->GRDetail[7]->cell(0, 8).toString().left(10), QStringLiteral("2009-05-10"));
    ASSERT_TRUE(s->LoadObservacion(4));
    ASSERT_GE(s->GRDetail[7]->rowCount(), 1);
    EXPECT_EQ(s->GRDetail[7]->cell(0, 8).toString(), QString());
}

TEST_F(RegisterScreenTest, ExtensionItems)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    // Without extensions the menu keeps one disabled item with the bare text, so the list has one
    // entry here and not zero.
    ASSERT_EQ(s->mnuProrrogaEdit.size(), 1);
    EXPECT_EQ(s->mnuProrrogaEdit[0]->text(), QStringLiteral("Editar Prorroga"));
    EXPECT_FALSE(s->mnuProrrogaEdit[0]->isEnabled());

    ASSERT_TRUE(s->LoadObservacion(4));
    ASSERT_EQ(s->mnuProrrogaEdit.size(), 2);
    // The text takes the days and the date, as dd/mm/yyyy, from the stored action. The item's data
    // holds its AccionId, here 101, which tells apart extensions with the same text.
    EXPECT_EQ(s->mnuProrrogaEdit[0]->text().toStdString(), "Editar Prorroga [ 30 ] dias - de Fecha [ 02/05/2009 ]");
    EXPECT_EQ(s->mnuProrrogaEdit[0]->data().toString(), QStringLiteral("101"));
    EXPECT_EQ(s->mnuProrrogaEdit[1]->data().toString(), QStringLiteral("102"));
    EXPECT_TRUE(s->mnuProrrogaEdit[1]->isEnabled());

    // More than 21 extensions load, and leave nothing behind for the next one.
    QStringList rows;
    // Makes AccionId 201 to 225 for observation 8. The last pass, i = 25, gives 225 and "[ 25 ]
    // Dias", and 225 is the id expected below in item 24.
    for (int i = 1; i <= 25; ++i)
        rows << QStringLiteral("(8, %1, 'Solicitud de Prorroga [ %2 ] Dias - x', 'c', 'u', '2009-06-01')").arg(200 + i).arg(i);
    exec(QStringLiteral("Insert Into ObservacionesSeguimientoAcciones (ObservacionSeguimientoId, AccionId, Accion, "
                        "Comentario, Usuario, FechaAlta) Values ") + rows.join(QStringLiteral(", ")));
    ASSERT_TRUE(s->LoadObservacion(8));
    EXPECT_EQ(s->mnuProrrogaEdit.size(), 25);
    EXPECT_EQ(s->mnuProrrogaEdit[24]->data().toString(), QStringLiteral("225"));
    EXPECT_TRUE(s->GRDetail[3]->isEnabled()); // the editing state ran
    ASSERT_TRUE(s->LoadObservacion(4));
    EXPECT_EQ(s->mnuProrrogaEdit.size(), 2);
    // The menu has four actions besides the extensions, so 2 + 4 = 6 here. Items of observation 8
    // dropped from the list but left in the menu would make the menu's count larger.
    EXPECT_EQ(s->mnuProrrogaEdit.size() + 4, s->mnuProrroga->actions().size());
}

TEST_F(RegisterScreenTest, AKeyWithoutRowOrAnUnreadableRowClearsTheScreen)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 4);
    ASSERT_FALSE(s->txtObservacion->text().isEmpty());
    // A key without a row still counts as a successful call: it returns true and leaves the screen
    // empty. A row that is there but cannot be read returns false, as checked below. The key of -1
    // is what shows that nothing was loaded.
    EXPECT_TRUE(s->LoadObservacion(999));
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, -1);
    EXPECT_TRUE(s->txtObservacion->text().isEmpty());
    EXPECT_EQ(s->GRDetail[5]->rowCount(), 0);

    // Puts an observation back on screen first; otherwise the checks after the failed load would
    // pass on a screen that was already empty.
    ASSERT_TRUE(s->LoadObservacion(4));
    // The column takes the text, but the screen needs a number there, so reading the row fails
    // part way. Nothing of the half-read row may stay in the record or in the boxes.
    exec(QStringLiteral("Update ObservacionesSeguimiento Set EntidadId = 'uno' Where ObservacionSeguimientoId = 3"));
    EXPECT_FALSE(s->LoadObservacion(3));
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, -1);
    EXPECT_EQ(s->mObservacionActual.Observacion, QString());
    EXPECT_TRUE(s->txtObservacion->text().isEmpty());
}

TEST_F(RegisterScreenTest, NullsReadAsEmpty)
{
    // Changed before the screen opens, since open() loads the row at once. Besides the nulls it
    // stores 1899-12-31, a day before the empty date.
    exec(QStringLiteral("Update ObservacionesSeguimiento Set PCTAvance = Null, Consecuencia = Null, CorreccionReal = Null, "
                        "AuditoriaFecha = '1899-12-31', ObservacionId = Null Where ObservacionSeguimientoId = 2"));
    FObservacionesABM *s = open(QStringLiteral("ADM"), 2);
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, 2);
    EXPECT_EQ(s->cboPCTAvance->currentText(), QStringLiteral("0"));
    EXPECT_EQ(s->mObservacionActual.CorreccionReal, QDate(1900, 1, 1));
    // The null date and the one before 1900 both end as 1900-01-01, the record's value for no
    // date, and the picker then shows none.
    EXPECT_EQ(s->mObservacionActual.AuditoriaFecha, QDate(1900, 1, 1));
    EXPECT_FALSE(s->dtpAuditoriaFecha->hasDate());
    EXPECT_EQ(s->mObservacionActual.ObservacionId, 0);
}

TEST_F(RegisterScreenTest, Searches)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"));
    // Filled in by the handler below. They start at -1, which no row count can equal, so a search
    // that never opened its dialog fails the first comparison.
    int offered = -1;
    int chosen = -1;
    // Runs for each dialog shown while it is set: it notes how many rows are offered, picks the
    // first and queues OK. A failed ASSERT in here only leaves the handler; the test goes on with
    // the values of the search before.
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *search = qobject_cast<FSearch *>(dialog);
        ASSERT_TRUE(search);
        offered = search->totalRows();
        search->GRDetail->setCurrentRow(0);
        chosen = search->GRDetail->cell(0, QStringLiteral("ObservacionSeguimientoId")).toInt();
        ui->queueAnswer(QStringLiteral("OK"));
    };
    // All observations of every entity, then only the main ones.
    ASSERT_TRUE(s->TBarMain->click(QStringLiteral("BTN_FIN")));
    EXPECT_EQ(offered, scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento")).toInt());
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, chosen);
    EXPECT_EQ(s->TContainer->selectedTab(), 0);
    // The first search left an observation, and so an entity, on screen. The count expected here
    // has no entity condition: this button does not narrow by the combo, whereas
    // SearchObservaciones below does.
    ASSERT_TRUE(s->TBarMain->click(QStringLiteral("BTN_FAC")));
    EXPECT_EQ(offered,
              scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionRelacionId = 0")).toInt());

    // The entity narrows the search.
    s->cboEntidadId->Find(QStringLiteral("1"));
    ASSERT_TRUE(s->SearchObservaciones());
    EXPECT_EQ(offered,
              scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where EntidadId = 1")).toInt());

    // Cancelled: the screen is cleared.
    ui->onDialog = nullptr;
    // With no handler set and no answer queued the dialog ends as cancelled. The observation
    // loaded before must not stay on screen.
    ASSERT_TRUE(s->SearchObservaciones());
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, -1);

    // One row: loaded without a dialog.
    ui->clear();
    s->cboEntidadId->Find(QString());
    s->txtObservacionSeguimientoNumero->setText(QStringLiteral("OS-4"));
    // 13 is the Enter key. The number is typed with its prefix, as the box shows it, and "OS-4"
    // has to lead to key 4.
    s->txtObservacionSeguimientoNumero_KeyPress(13);
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, 4);
    EXPECT_TRUE(ui->shownTexts(QStringLiteral("dialog")).isEmpty());

    // By name: the typed quote stays in its literal and finds nothing.
    s->txtObservacion->setText(QStringLiteral("O'Brien"));
    s->txtObservacion_KeyPress(13);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("No se han encontrado datos para la consulta")});
    // Observation 4 was on screen until now, so a search without results clears it too, besides
    // showing the message.
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, -1);

    // Enter in an empty box, or another key, searches nothing.
    ui->clear();
    s->txtObservacion->clear();
    s->txtObservacion_KeyPress(13);
    // The box has text this time, so it is the key, not an empty box, that has to stop the search.
    // The Enter above tests the opposite case.
    s->txtObservacionSeguimientoNumero->setText(QStringLiteral("OS"));
    s->txtObservacionSeguimientoNumero_KeyPress('a');
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(RegisterScreenTest, StateRights)
{
    const int states =
        scalar(QStringLiteral("Select Count(*) From TipoEstadosSeguimiento Where IsEnabled = 1")).toInt();
    // The cases name positions up to 3 and the loop reads every item, so the seed needs a menu of
    // a fair size.
    ASSERT_GE(states, 8);
    struct Case
    {
        const char *name;
        const char *user;
        const char *mode;
        const char *managementList; // written into the parameter when set
        QList<int> enabled;         // positions from 1; empty: none
        bool all;
    };
    const Case cases[] = {
        {"administrator", "admin", "ADM", nullptr, {}, true},
        {"management with 2|3", "mfernandez", "ADM", "2|3", {2, 3}, false},
        {"management with 10 finds 1 too", "mfernandez", "ADM", "10", {1}, false},
        {"user not loaded", "nadie", "ADM", nullptr, {}, false},
        {"consulting", "admin", "CON", nullptr, {}, false},
    };
    for (const Case &c : cases) {
        // Written before open(), whose menu is examined next. A null leaves the parameter as it
        // is, so the first case runs with the seed's value.
        if (c.managementList)
            exec(QStringLiteral("Update AplicationParameters Set ParameterValue = '%1' Where ParameterId = "
                                "'HKEY_ESTADO_SEGUIMIENTO_ESTADOS_NIVEL_GER'")
                     .arg(QString::fromLatin1(c.managementList)));
        FObservacionesABM *s = open(QString::fromLatin1(c.mode), 0, QString::fromLatin1(c.user));
        // Rights never shorten the menu: each enabled state has its item for every user, and only
        // whether it can be chosen differs.
        ASSERT_EQ(s->mnuEstado.size(), states) << c.name;
        for (int k = 0; k < states; ++k) {
            const bool expected = c.all || c.enabled.contains(k + 1);
            EXPECT_EQ(s->mnuEstado[k]->isEnabled(), expected) << c.name << " position " << k + 1;
        }
        // Closes this pass's screen before the next case opens its own for another user or mode.
        s->KillForm();
        QApplication::processEvents();
    }
}

TEST_F(RegisterScreenTest, StateItemsKeepTheirRowsState)
{
    // Leaves a gap in the ids: the second item now belongs to state 3. An id worked out from the
    // position would give 2 here, so the item has to carry the id of its own row.
    exec(QStringLiteral("Update TipoEstadosSeguimiento Set IsEnabled = 0 Where EstadoId = 2"));
    FObservacionesABM *s = open(QStringLiteral("ADM"));
    ASSERT_GE(s->mnuEstado.size(), 2);
    EXPECT_EQ(s->mnuEstado[1]->text(), QStringLiteral("Cambiar a Estado ( Con Prórroga )"));
    EXPECT_EQ(s->mnuEstado[1]->data().toInt(), 3);
}

TEST_F(RegisterScreenTest, ConsultingAfterALoad)
{
    FObservacionesABM *s = open(QStringLiteral("CON"), 4);
    for (auto *t : s->textBoxes())
        EXPECT_FALSE(t->isEnabled()) << t->objectName().toStdString();
    for (auto *c : s->combos())
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    for (auto *d : s->datePickers())
        EXPECT_FALSE(d->isEnabled()) << d->objectName().toStdString();
    // The rich text editors stay enabled, unlike the other controls, and only lose their toolbar.
    for (auto *e : s->editors()) {
        EXPECT_TRUE(e->isEnabled());
        EXPECT_TRUE(e->ToolBarNotVisible());
    }
    for (int tab : {0, 3, 5, 7, 8}) {
        s->TContainer->setSelectedTab(tab);
        EXPECT_TRUE(EnabledDetailButtons(s->TBarDetail).isEmpty()) << tab;
    }
    for (const char *key : {"BTN_NEW", "BTN_SAV", "BTN_VAL", "BTN_PRO"})
        EXPECT_FALSE(s->TBarMain->buttonEnabled(QString::fromLatin1(key))) << key;
    // No row editor opens from a double-click either.
    ui->clear();
    s->GRDetail_DblClick(5);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(RegisterScreenTest, TabButtonsAfterALoad)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 4);
    struct Case
    {
        int tab;
        QStringList keys;
    };
    const QString att = QStringLiteral("ATT_OBS");
    // The keys come in toolbar order, so ATT_OBS leads on each tab listed. The others depend on
    // the tab: ADD_RIE on 3 must not be enabled on 5, and a tab without actions of its own has
    // ATT_OBS alone.
    const Case cases[] = {{0, {att}},
                          {1, {att}},
                          {3, {att, QStringLiteral("ADD_RIE")}},
                          {5, {att, QStringLiteral("ADD_REC")}},
                          {6, {att}},
                          {7, {att, QStringLiteral("ADD_PED"), QStringLiteral("VIE_RES")}},
                          {8, {att, QStringLiteral("ADD_REL"), QStringLiteral("DEL_REL")}}};
    for (const Case &c : cases) {
        s->TContainer->setSelectedTab(c.tab);
        EXPECT_EQ(EnabledDetailButtons(s->TBarDetail), c.keys) << c.tab;
    }
    // The origin: 4 came from an audit observation, so its audit data is fixed.
    EXPECT_TRUE(s->cboEntidadId->isReadOnly());
    EXPECT_TRUE(s->txtAuditoria->locked());
    EXPECT_TRUE(s->rtfDescripcion->isReadOnly());
    // Only the data that came from the audit is fixed; this combo belongs to the follow-up and
    // stays editable.
    EXPECT_FALSE(s->cboGerenciaId->isReadOnly());
    // One registered directly here keeps them editable.
    const int direct = scalar(QStringLiteral(
        "Select Min(S.ObservacionSeguimientoId) From ObservacionesSeguimiento S Where Not Exists (Select 1 From "
        "AuditoriasObservaciones O Where O.AuditoriaId = S.AuditoriaId And O.CicloId = S.CicloId And O.ProcesoId = "
        "S.ProcesoId And O.ObjetivoId = S.ObjetivoId And O.TareaId = S.TareaId And O.ObservacionId = S.ObservacionId)"))
                           .toInt();
    ASSERT_GT(direct, 0);
    ASSERT_TRUE(s->LoadObservacion(direct));
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, direct);
    EXPECT_FALSE(s->cboEntidadId->isReadOnly());
    EXPECT_FALSE(s->txtAuditoria->locked());
    EXPECT_FALSE(s->rtfDescripcion->isReadOnly());
    // A row of 4 that no longer matches its audit observation likewise.
    exec(QStringLiteral("Update ObservacionesSeguimiento Set ObservacionId = 77 Where ObservacionSeguimientoId = 4"));
    ASSERT_TRUE(s->LoadObservacion(4));
    EXPECT_FALSE(s->txtAuditoria->locked());
}

TEST_F(RegisterScreenTest, NewObservationAfterARelatedOne)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 5);
    // Makes sure that 5 is a related observation; otherwise the 0 expected after BTN_NEW would
    // prove nothing.
    ASSERT_NE(s->mObservacionActual.ObservacionRelacionId, 0);
    ASSERT_TRUE(s->TBarMain->click(QStringLiteral("BTN_NEW")));
    // A reference to the screen's own record, not a copy, so it shows whatever the screen holds at
    // each check.
    const ObservacionRecord &r = s->mObservacionActual;
    EXPECT_EQ(r.ObservacionSeguimientoId, -1);
    // A new observation starts in state 1, while the empty screen has 0; the key is -1 in both.
    EXPECT_EQ(r.EstadoId, 1);
    EXPECT_EQ(r.EjercicioId, QDate::currentDate().year());
    EXPECT_EQ(r.ObservacionRelacionId, 0);
    EXPECT_EQ(r.ObservacionId, 0);
    EXPECT_EQ(r.PrioridadId, 0);
    EXPECT_EQ(s->dtpCorreccionReal->value(), QDate(1900, 1, 1));
    EXPECT_TRUE(s->TBarMain->buttonEnabled(QStringLiteral("BTN_SAV")));
    EXPECT_TRUE(s->GRDetail[3]->isEnabled());
    // The grid of related observations stays disabled for a new observation, although the other
    // grids can already be edited.
    EXPECT_FALSE(s->GRDetail[8]->isEnabled());
    // The save asks; the guard no longer stands in the way.
    ui->clear();
    // Seeing the question proves that the save got past the guard, which would have shown its own
    // message instead. The answer is no unless a test sets answerYes, so nothing is stored.
    ASSERT_TRUE(s->TBarMain->click(QStringLiteral("BTN_SAV")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Desea Guardar los datos de la Observación?")});
}

TEST_F(RegisterScreenTest, TheGuardOfARelatedObservation)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 5);
    struct Case
    {
        const char *key;
        bool detail;
        const char *message; // nullptr: nothing shown
    };
    // "guard" is shorthand for kGuard and is replaced below. The relation buttons have messages of
    // their own, and BTN_CLE is not guarded: it asks as usual.
    const Case cases[] = {
        {"BTN_SAV", false, "guard"}, {"BTN_VAL", false, "guard"}, {"BTN_PRO", false, "guard"},
        {"BTN_ACC", false, "guard"}, {"ATT_OBS", true, "guard"},  {"ADD_RIE", true, "guard"},
        {"ADD_REC", true, "guard"},  {"ADD_PED", true, "guard"},  {"VIE_RES", true, "guard"},
        {"ADD_REL", true, "No se Pueden Relacionar Observaciones a la Actual"},
        {"DEL_REL", true, "No se Pueden Quitar las Relaciones a la Observacion Actual"},
        {"BTN_REP", false, nullptr},
        {"FIN_ROW", true, nullptr},
        {"BTN_CLE", false, "Desea Limpiar los datos de la Ventana?"},
    };
    for (const Case &c : cases) {
        ui->clear();
        const QString key = QString::fromLatin1(c.key);
        // Calls the handlers directly, with the position looked up from the key. The two toolbars
        // have different handlers, and detail tells which one owns the key.
        if (c.detail)
            s->TBarDetail_ButtonClick(s->TBarDetail->position(key), key);
        else
            s->TBarMain_ButtonClick(s->TBarMain->position(key), key, {}, false);
        const QStringList expected = !c.message ? QStringList()
                                     : QLatin1String(c.message) == QLatin1String("guard")
                                         ? QStringList{kGuard}
                                         : QStringList{QString::fromUtf8(c.message)};
        EXPECT_EQ(messages(), expected) << c.key;
        // Declining the question leaves the observation on screen.
        EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, 5) << c.key;
    }
    EXPECT_EQ(s->TBarMain->buttonState(QStringLiteral("BTN_REP")), 0);
}

TEST_F(RegisterScreenTest, NoActionHistoryWithoutObservation)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"));
    // The handler goes by the key, so position 0 will do. With no observation on screen it shows
    // nothing at all, not even a message.
    s->TBarMain_ButtonClick(0, QStringLiteral("BTN_ACC"), {}, false);
    EXPECT_TRUE(ui->shown().isEmpty());
    // Yes to the clearing question clears.
    ASSERT_TRUE(s->LoadObservacion(4));
    ui->answerYes = true;
    s->TBarMain_ButtonClick(0, QStringLiteral("BTN_CLE"), {}, false);
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, -1);
}

TEST_F(RegisterScreenTest, Cascades)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 4);
    // Observation 4 has to bring tasks with it, or the empty lists checked below would prove
    // nothing.
    ASSERT_GT(s->cboTareaId->count(), 0);
    // A plan refills the cycles and empties what hung on the earlier path.
    ASSERT_TRUE(s->cboPlanId->Find(QStringLiteral("1")));
    // Find only picks the item here; the test calls the handler itself to run the cascade. Just
    // the next level is filled, and the deeper ones stay empty until their own parent is chosen.
    s->cboPlanId_Click();
    EXPECT_EQ(s->cboCicloId->count(),
              scalar(QStringLiteral("Select Count(*) From Ciclos Where IsEnabled = 1 And PlanId = 1")).toInt());
    EXPECT_EQ(s->cboProcesoId->count(), 0);
    EXPECT_EQ(s->cboObjetivoId->count(), 0);
    EXPECT_EQ(s->cboTareaId->count(), 0);
    ASSERT_TRUE(s->cboCicloId->Find(QStringLiteral("2")));
    s->cboCicloId_Click();
    // A process depends on the whole path, so both plan and cycle are in the condition; the cycle
    // alone could bring in processes of other plans.
    EXPECT_EQ(s->cboProcesoId->count(),
              scalar(QStringLiteral("Select Count(*) From Procesos Where IsEnabled = 1 And PlanId = 1 And CicloId = 2"))
                  .toInt());
    // An entity refills branches and years, not the plan path.
    const int cycles = s->cboCicloId->count();
    ASSERT_TRUE(s->cboEntidadId->Find(QStringLiteral("1")));
    s->cboEntidadId_Click();
    EXPECT_EQ(s->cboSucursalId->count(),
              scalar(QStringLiteral("Select Count(*) From EntidadesSucursales Where EntidadId = 1")).toInt());
    EXPECT_EQ(s->cboEjercicioId->count(),
              scalar(QStringLiteral("Select Count(*) From EntidadesEjercicios Where EntidadId = 1")).toInt());
    EXPECT_EQ(s->cboCicloId->count(), cycles);
    // A parent whose id is no number runs no query and leaves no stale items.
    s->cboPlanId->addItem(QStringLiteral("x - otro"));
    s->cboPlanId->setCurrentIndex(s->cboPlanId->count() - 1);
    s->cboPlanId_Click();
    EXPECT_EQ(s->cboCicloId->count(), 0);
}

// Gives one line per sheet row, with the cells joined by "|" and empty cells as nothing. A cell
// holding a line break would split its row in two and upset the callers' line count.
QString ReadWorkbook(const QString &path)
{
    // openpyxl goes by the name's extension; an open file it reads by content.
    const QString script = QStringLiteral(
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(open(sys.argv[1],'rb')).active\n"
        "for r in ws.iter_rows(values_only=True):\n"
        "    print('|'.join('' if v is None else str(v) for v in r))\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // The result is not looked at: if Python is missing or too slow the output is empty or cut
    // short, and the line count in the test fails. Errors are added to the text so that they show
    // up in that failure.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

TEST_F(RegisterScreenTest, ExportsTheSelectedGrid)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    s->TContainer->setSelectedTab(8);
    QTemporaryDir out;
    // What the file dialog answers. The name has no extension, so the export has to add .xlsx.
    ui->file = out.filePath(QStringLiteral("relacionadas"));
    s->TBarDetail_ButtonClick(0, QStringLiteral("EXP_XLS"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Se ha Realizado la Exportación de Datos")});
    const QString file = out.filePath(QStringLiteral("relacionadas.xlsx"));
    ASSERT_TRUE(QFile::exists(file));
    const QStringList lines = ReadWorkbook(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line of headings and one for each grid row. On failure it prints the lines, which then
    // include Python's errors.
    ASSERT_EQ(lines.size(), 1 + s->GRDetail[8]->rowCount()) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("5|"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(s->GRDetail[8]->cell(0, 2).toString()));

    // A workbook name is kept as chosen.
    ui->clear();
    // The extension is in capitals and must be recognised all the same, without a second .xlsx
    // behind it.
    ui->file = out.filePath(QStringLiteral("datos.XLSX"));
    s->TBarDetail_ButtonClick(0, QStringLiteral("EXP_XLS"));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("datos.XLSX"))));

    // A folder that cannot be written: no file, and the user is told so and
    // why, for the workbook and for the delimited text tried after it, in
    // one box.
    ui->clear();
    ui->file = out.filePath(QStringLiteral("nada/sin/carpeta"));
    s->TBarDetail_ButtonClick(0, QStringLiteral("EXP_XLS"));
    // arg() replaces every %1, so a single call fills in both the workbook's name and the text
    // file's.
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("La Exportación No se Pudo Realizar: El Libro [ %1.xlsx ] no se Pudo Grabar: su "
                                         "carpeta no existe.\nTampoco como Texto en [ %1.csv ]: su carpeta no existe")
                              .arg(ui->file)});
    // isEmpty is also true for a folder that does not exist, so this holds if the export created
    // nothing, not even the missing folders.
    EXPECT_TRUE(QDir(out.filePath(QStringLiteral("nada"))).isEmpty());

    // No workbook can be written there (a folder has its name): delimited
    // text beside it, only the extension changed.
    ui->clear();
    // mkpath creates Sub and, inside it, a folder with the very name the workbook would get. The
    // workbook fails on that name, while the .csv beside it can still be written.
    ASSERT_TRUE(QDir(out.path()).mkpath(QStringLiteral("Sub/lista.xlsx")));
    ui->file = out.filePath(QStringLiteral("Sub/lista"));
    s->TBarDetail_ButtonClick(0, QStringLiteral("EXP_XLS"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Los Datos se Grabaron como Texto en [ %1.csv ].\nEl Libro [ %1.xlsx ] "
                                                     "no se Pudo Grabar: ese nombre es el de una carpeta")
                                          .arg(ui->file)});
    QFile csv(out.filePath(QStringLiteral("Sub/lista.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList csvLines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(csvLines.size(), 1 + s->GRDetail[8]->rowCount());
    // The separator is read from the settings, as it is configurable; a fixed comma or semicolon
    // would tie the test to one setup.
    EXPECT_TRUE(csvLines.value(1).startsWith(QStringLiteral("5") + Settings().mListSeparator.toText()))
        << csvLines.value(1).toStdString();

    // Cancelled: nothing at all.
    ui->clear();
    ui->file.clear();
    s->TBarDetail_ButtonClick(0, QStringLiteral("EXP_XLS"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(RegisterScreenTest, HeaderCollapseLaysTheFormOutOnceLoaded)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"));
    // Measured on the opened form and compared only with itself, so the test does not depend on
    // pixel sizes. Expanding again must bring back exactly this position, with no drift.
    const int top = s->QVContainerData->y();
    s->QVHeader->setExpandedState(0);
    EXPECT_LT(s->QVContainerData->y(), top);
    s->QVHeader->setExpandedState(1);
    EXPECT_EQ(s->QVContainerData->y(), top);
}

} // namespace

namespace {

TEST_F(RegisterScreenTest, ColumnLayoutOnlyWhereTheTabHasAGrid)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 4);
    s->TContainer->setSelectedTab(0);
    s->TBarDetail_ButtonClick(0, QStringLiteral("CFG_GRD"));
    // Nothing was cleared since the screen opened, so this also shows that opening and loading
    // raised no box. The single dialog counted below can then only come from tab 3.
    EXPECT_TRUE(ui->shown().isEmpty());
    s->TContainer->setSelectedTab(3);
    s->TBarDetail_ButtonClick(0, QStringLiteral("CFG_GRD"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().kind, QStringLiteral("dialog"));
}

} // namespace
