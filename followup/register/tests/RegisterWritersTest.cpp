// The register's writers driven offscreen on a scratch demo database, the
// dialogs filled through the unattended UI, rows read back after each step.
#include "RegisterFixture.h"

#include "automation/ClassRegistry.h"
#include "data/SqliteConnection.h"
#include "controls/QVSlider.h"
#include "grid/Grid.h"
#include "register/FAtributosABM.h"
#include "register/FObservacionesDetalle.h"
#include "register/RegisterDialogs.h"
#include "runtime/FSearch.h"
#include "register/RegisterWriters.h"
#include "runtime/FEditorRTF.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/TabControl.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <sqlite3.h>

using namespace QvSeguimiento;
using QvSeguimiento::test::RegisterFixture;
namespace W = QvSeguimiento::RegisterWriters;

namespace {

// The text mixes an apostrophe, double quotes and a word between apostrophes, so a writer that put
// it into its SQL without doubling the apostrophes would fail or store something else. Tests
// compare it character by character after reading it back.
const QString kQuote = QStringLiteral("O'Brien \"dijo\" 'no'");

// Tests drive the screen object or call a writer directly, then judge the result by reading the
// database with raw() and count(), not by the screen alone.
class RegisterWritersTest : public RegisterFixture
{
protected:
    // The base set-up has to run first, because ui is used right after it. Questions are answered
    // yes here, so a writer that asks before acting goes on unless a test queues another answer.
    void SetUp() override
    {
        RegisterFixture::SetUp();
        ui->answerYes = true;
    }
    // The condition is pasted into the statement as it stands, so a caller must quote and escape
    // its own values. An empty condition counts the whole table.
    int count(const QString &table, const QString &where = QString())
    {
        return raw(QStringLiteral("Select Count(*) From ") + table
                      + (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where))
            .toInt();
    }
    // Every table a writer touches, counted.
    QList<int> counts()
    {
        // The tables keep a fixed order, so two lists taken before and after a step compare table
        // by table. Only added or removed rows show up here; a row changed in place leaves the
        // numbers equal, so tests that care about values also read the columns.
        QList<int> all;
        for (const char *t : {"ObservacionesSeguimiento", "ObservacionesSeguimientoHistorico",
                              "ObservacionesSeguimientoAcciones", "ObservacionesSeguimientoRiesgos",
                              "ObservacionesSeguimientoRecomendaciones", "ObservacionesSeguimientoPedidos",
                              "ObservacionesSeguimientoAtributos"})
            all << count(QString::fromLatin1(t));
        return all;
    }
    // Fills the fields that a save insists on, as the refusal test shows by spoiling them one at a
    // time. A failed ASSERT in this helper returns from the helper only, and the calling test goes
    // on.
    void fillNew(FObservacionesABM *s)
    {
        // The new button comes first: without it the texts below would go into whichever
        // observation the screen holds, and the save would be an edit.
        ASSERT_TRUE(s->TBarMain->click(QStringLiteral("BTN_NEW")));
        s->cboEntidadId->setCurrentIndex(0);
        // The combo's click handler is called by hand, so the test does not depend on the index
        // change raising it.
        s->cboEntidadId_Click();
        s->txtAuditoriaId->setText(QStringLiteral("AU-9"));
        s->txtAuditoria->setText(kQuote);
        s->txtObservacion->setText(kQuote);
        s->rtfDescripcion->setTextRTF(kQuote);
        s->rtfComentarioAuditor->setTextRTF(kQuote);
    }
    // Finds the position in mnuEstado of the item whose data is the given state. The position is
    // not the state itself, and -1 means that no item carries it, which is no usable index.
    int stateItem(FObservacionesABM *s, int estado)
    {
        for (int k = 0; k < s->mnuEstado.size(); ++k)
            if (s->mnuEstado[k]->data().toInt() == estado)
                return k;
        return -1;
    }
    // The comment editor and the extension dialog filled as a user would.
    void fillDialogs(const QString &comment, const QString &days)
    {
        // Comment and days are captured by value because the handler outlives this call: it stays
        // installed until a test sets another one. The dialog's type decides what is filled, so
        // one handler serves a state change, which opens only the editor, and an extension.
        ui->onDialog = [comment, days](QDialog *dialog, const qv::ui::Shown &) {
            if (auto *editor = qobject_cast<FEditorRTF *>(dialog))
                editor->rtfTexto->setTextRTF(comment);
            if (auto *extension = qobject_cast<FObservacionesProrrogaABM *>(dialog)) {
                extension->txtDiasProrroga->setText(days);
                // The change handler is run by hand once the text is in; it is what carries the
                // days over to the slider and the calculated range.
                extension->txtDiasProrroga_Change();
                extension->rtfComentario->setTextRTF(comment);
            }
        };
    }
    // This is the form SQLite's Date() returns, so the two can be compared as text.
    QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
};

TEST_F(RegisterWritersTest, ANewObservationIsStoredWithOneSnapshotAndNoEntry)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"));
    // The expected key is read before the save, since afterwards the new row would itself be the
    // highest. With a highest key of 20, for example, the new observation must get 21.
    const int next = raw(QStringLiteral("Select Max(ObservacionSeguimientoId)+1 From ObservacionesSeguimiento")).toInt();
    // The entries of the whole table are counted, not just those of the new key, so an entry
    // written under a wrong observation would be noticed too.
    const int actions = count(QStringLiteral("ObservacionesSeguimientoAcciones"));
    fillNew(s);
    ASSERT_TRUE(s->TBarMain->click(QStringLiteral("BTN_SAV")));
    EXPECT_EQ(messages().last(), QStringLiteral("La Observación Se Grabó con Exito"));
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, next);
    const QString where = QStringLiteral("ObservacionSeguimientoId = %1").arg(next);
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimiento"), where), 1);
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimientoHistorico"), where), 1);
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimientoAcciones")), actions);
    // Texts with quotes come back unchanged; the number defaults to the id.
    for (const char *column : {"Auditoria", "Observacion", "Descripcion", "ComentarioAuditor"})
        EXPECT_EQ(raw(QStringLiteral("Select %1 From ObservacionesSeguimiento Where %2").arg(QLatin1String(column), where)),
                  kQuote)
            << column;
    // fillNew leaves the number empty on purpose, so what is shown here was put there by the save.
    EXPECT_EQ(s->txtObservacionSeguimientoNumero->text(), QString::number(next));
    // No state is chosen on the screen either; a new observation starts in state 1.
    EXPECT_EQ(raw(QStringLiteral("Select EstadoId From ObservacionesSeguimiento Where ") + where), QStringLiteral("1"));
}

TEST_F(RegisterWritersTest, AnEditKeepsTheOldValuesInTheHistory)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    // The title is taken from the screen before it is overwritten, to be looked for in the history
    // afterwards. The snapshot must therefore be made from the row as stored before the update;
    // one made after it would hold the new title.
    const QString old = s->txtObservacion->text();
    s->txtObservacion->setText(QStringLiteral("Nuevo título"));
    ASSERT_TRUE(s->TBarMain->click(QStringLiteral("BTN_SAV")));
    EXPECT_EQ(raw(QStringLiteral("Select Observacion From ObservacionesSeguimiento Where ObservacionSeguimientoId = 1")),
              QStringLiteral("Nuevo título"));
    // Descending rowid picks the snapshot inserted last, whatever older ones the demo data holds
    // for this observation.
    EXPECT_EQ(raw(QStringLiteral("Select Observacion From ObservacionesSeguimientoHistorico Where "
                                    "ObservacionSeguimientoId = 1 Order By rowid Desc Limit 1")),
              old);
    // The snapshot's id is the current day written as a number, for example 20240305 for 5 March
    // 2024.
    EXPECT_EQ(raw(QStringLiteral("Select HistoricoId From ObservacionesSeguimientoHistorico Where "
                                    "ObservacionSeguimientoId = 1 Order By rowid Desc Limit 1")),
              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

TEST_F(RegisterWritersTest, ASnapshotCarriesNullsAsNull)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    // The row is set to Null behind the screen, which has already loaded it. The snapshot has to
    // carry what the table holds now, not what the screen still shows.
    exec(QStringLiteral("Update ObservacionesSeguimiento Set ComentarioAuditado = Null, FechaModificacion = Null "
                        "Where ObservacionSeguimientoId = 1"));
    const int before = count(QStringLiteral("ObservacionesSeguimientoHistorico"));
    ASSERT_TRUE(W::WriteObservationHistory(*s, 1));
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimientoHistorico")), before + 1);
    // An empty string would not satisfy Is Null, so this tells a copied Null from one turned into
    // empty text. Exactly one match also means that no older snapshot of this observation had a
    // Null here.
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimientoHistorico"),
                    QStringLiteral("ObservacionSeguimientoId = 1 And ComentarioAuditado Is Null")),
              1);
    // An id without a stored row gives nothing to copy, and the writer reports that as false.
    EXPECT_FALSE(W::WriteObservationHistory(*s, 987654));
}

TEST_F(RegisterWritersTest, EachMissingFieldIsRefusedAndNothingIsWritten)
{
    // A case pairs the message expected last with the one change that spoils an otherwise complete
    // new observation.
    struct Case
    {
        const char *message;
        std::function<void(FObservacionesABM *)> spoil;
    };
    // Each case breaks a single rule, so the message can only come from that rule. The date case
    // must stay the last one, because the checks after the loop read the dates it leaves on the
    // screen.
    const Case cases[] = {
        {"Atención, La Entidad es un Valor Obligatorio", [](FObservacionesABM *s) { s->cboEntidadId->setCurrentIndex(-1); }},
        {"Atención, El Número de Auditoría es un Valor Obligatorio", [](FObservacionesABM *s) { s->txtAuditoriaId->clear(); }},
        {"Atención, El Nombre de Auditoría es un Valor Obligatorio", [](FObservacionesABM *s) { s->txtAuditoria->clear(); }},
        {"Atención, El Nombre de la Observación es un Valor Obligatorio", [](FObservacionesABM *s) { s->txtObservacion->clear(); }},
        {"Atención, La Descripcion de la Observación es un Valor Obligatorio",
         [](FObservacionesABM *s) { s->rtfDescripcion->setTextRTF(QString()); }},
        {"Atención, La Fecha de Corrección Estimada no Puede Superar a la Real",
         [](FObservacionesABM *s) {
             // Estimated 2 May 2020 against real 1 May 2020: the estimate is one day later than
             // the real correction, which is refused. The real date is also marked as present,
             // since the picker can hold a value and still count as having no date.
             s->dtpCorreccionEstimada->setValue(QDate(2020, 5, 2));
             s->dtpCorreccionReal->setValue(QDate(2020, 5, 1));
             s->dtpCorreccionReal->setHasDate(true);
         }},
    };
    // One screen serves all the cases; fillNew presses the new button in each round and sets the
    // required fields again, which repairs what the previous case spoiled.
    FObservacionesABM *s = open(QStringLiteral("ADM"));
    for (const Case &c : cases) {
        fillNew(s);
        c.spoil(s);
        const QList<int> before = counts();
        // Earlier messages are dropped here, so the last message below belongs to this save and
        // not to a former round.
        ui->clear();
        ASSERT_TRUE(s->TBarMain->click(QStringLiteral("BTN_SAV")));
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(counts(), before) << c.message;
        // An id of -1 marks an observation not stored yet. A refused save must leave it so, or the
        // next save would be taken for an edit of a row that does not exist.
        EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, -1);
    }
    // The refused real date stays as given, for the user to correct.
    EXPECT_TRUE(s->dtpCorreccionReal->hasDate());
    EXPECT_EQ(s->dtpCorreccionReal->value(), QDate(2020, 5, 1));
}

TEST_F(RegisterWritersTest, StateChangeReachesTheRelatedObservationsWithOneEntry)
{
    // In the demo data observation 1 is the main one of 5 and 6, so a change of its state has to
    // reach three rows.
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    const int k = stateItem(s, 6);
    ASSERT_GE(k, 0);
    fillDialogs(kQuote, QString());
    const int history = count(QStringLiteral("ObservacionesSeguimientoHistorico"));
    const int actions = count(QStringLiteral("ObservacionesSeguimientoAcciones"));
    s->mnuEstado[k]->trigger();
    // All conditions are counted together: the result is 3 only if each of the rows 1, 5 and 6 has
    // the new state and today as its real correction date. Moving to state 6 sets that date
    // without anyone entering it.
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimiento"),
                    QStringLiteral("ObservacionSeguimientoId In (1, 5, 6) And EstadoId = 6 And Date(CorreccionReal) = '%1'")
                        .arg(today())),
              3);
    // Each changed row gets its own snapshot, so the history grows by three, while the action log
    // grows by one.
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimientoHistorico")), history + 3);
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimientoAcciones")), actions + 1);
    // The highest AccionId is the newest entry of the main observation. Its text carries the
    // state's name, and its comment is the one typed into the editor dialog.
    EXPECT_EQ(raw(QStringLiteral("Select Accion || '|' || Comentario From ObservacionesSeguimientoAcciones Where "
                                    "ObservacionSeguimientoId = 1 Order By AccionId Desc Limit 1")),
              QStringLiteral("Cambiar a Estado ( Regularizada )|") + kQuote);
    // The observation held in memory must follow the stored one, as later steps on the same screen
    // work from it.
    EXPECT_EQ(s->mObservacionActual.EstadoId, 6);
}

TEST_F(RegisterWritersTest, AnExtensionMovesTheStoredDateAndIsReadBack)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 4);
    // The 30 days used below must lie within the configured maximum; otherwise the extension would
    // be refused for its range and the test would fail for the wrong reason.
    ASSERT_GE(Settings().mProrrogaMax, 30);
    // An unsaved date on screen does not enter the entry.
    s->dtpCorreccionEstimada->setValue(QDate(2030, 1, 1));
    fillDialogs(QStringLiteral("Pedido del área"), QStringLiteral("30"));
    const int history = count(QStringLiteral("ObservacionesSeguimientoHistorico"), QStringLiteral("ObservacionSeguimientoId = 4"));
    // The same handler serves adding, viewing and editing; the action passed in decides which of
    // them is done.
    W::ProrrogaMenu_Click(*s, s->mnuProrrogaAdd);
    EXPECT_EQ(raw(QStringLiteral("Select Date(CorreccionEstimada) From ObservacionesSeguimiento Where "
                                    "ObservacionSeguimientoId = 4")),
              QStringLiteral("2009-08-30"));
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimientoHistorico"), QStringLiteral("ObservacionSeguimientoId = 4")),
              history + 1);
    EXPECT_EQ(raw(QStringLiteral("Select Accion From ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId "
                                    "= 4 Order By AccionId Desc Limit 1")),
              QStringLiteral("Solicitud de Prorroga [ 30 ] Dias - Desde el : [31/07/2009] Hasta el [30/08/2009]"));
    QAction *listed = nullptr;
    // The new extension must already be listed in the menu without loading the observation again.
    // If several items match, the last one is kept.
    for (QAction *item : s->mnuProrrogaEdit)
        if (item->text().startsWith(QStringLiteral("Editar Prorroga [ 30 ] dias")))
            listed = item;
    ASSERT_TRUE(listed);
    // Its comment edited, a quote and all.
    fillDialogs(kQuote, QString());
    W::ProrrogaMenu_Click(*s, listed);
    // The item's data is the AccionId of its entry, which is how the handler knows which entry to
    // edit and how the test finds it again.
    EXPECT_EQ(raw(QStringLiteral("Select Comentario From ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId = 4 "
                                 "And AccionId = %1").arg(listed->data().toInt())),
              kQuote);
}

TEST_F(RegisterWritersTest, DaysOutsideTheRangeAreRefused)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 4);
    const int maximum = Settings().mProrrogaMax;
    ASSERT_GT(maximum, 0);
    // One value lies below the range and one just above it; the maximum itself is allowed. With a
    // maximum of 90, for example, 91 is the first value refused.
    for (const QString &days : {QStringLiteral("-5"), QString::number(maximum + 1)}) {
        fillDialogs(QStringLiteral("x"), days);
        const QList<int> before = counts();
        // The stored date is read as well as the counts, because an extension changes that date in
        // place and the counts would not show it.
        const QString date = raw(QStringLiteral("Select CorreccionEstimada From ObservacionesSeguimiento Where "
                                                   "ObservacionSeguimientoId = 4"));
        ui->clear();
        W::ProrrogaMenu_Click(*s, s->mnuProrrogaAdd);
        EXPECT_TRUE(messages().contains(QStringLiteral("Atención, Los Días de Prórroga Deben Estar Entre 0 y %1").arg(maximum))) << days.toStdString();
        EXPECT_EQ(counts(), before);
        EXPECT_EQ(raw(QStringLiteral("Select CorreccionEstimada From ObservacionesSeguimiento Where "
                                        "ObservacionSeguimientoId = 4")),
                  date);
    }
    // A text that is no number leaves the slider where it was.
    FObservacionesProrrogaABM dialog;
    // This dialog is filled by hand and never shown. From 31 July 2009, 12 days reach 12 August
    // 2009, and both the slider and the label must still say so after the text that is no number.
    dialog.mCorreccionEstimada = QDate(2009, 7, 31);
    dialog.txtDiasProrroga->setText(QStringLiteral("12"));
    dialog.txtDiasProrroga_Change();
    dialog.txtDiasProrroga->setText(QStringLiteral("abc"));
    dialog.txtDiasProrroga_Change();
    EXPECT_EQ(dialog.QVSDiasProrroga->Value(), 12);
    EXPECT_EQ(dialog.lblDiasCalculo->text(), QStringLiteral("Desde el [31/07/2009] al [12/08/2009]"));
}

TEST_F(RegisterWritersTest, AFailingUpdateLeavesNoPartialRows)
{
    // Raise(Abort) undoes only the statement that failed and leaves the transaction open.
    // Snapshots or entries already inserted by the same writer would therefore stay unless the
    // writer rolls them back itself. The trigger's text is what appears in brackets at the end of
    // each message.
    exec(QStringLiteral("Create Trigger FailUpdate Before Update On ObservacionesSeguimiento Begin "
                        "Select Raise(Abort, 'refused'); End"));
    struct Case
    {
        const char *name;
        std::function<void(FObservacionesABM *)> run;
        const char *message;
    };
    // The three ways a stored observation is updated: saving the screen, changing its state and
    // extending its date. Each has its own message, so the test also tells which writer noticed
    // the failure.
    const Case cases[] = {
        {"save",
         [](FObservacionesABM *s) {
             s->txtObservacion->setText(QStringLiteral("otro"));
             s->TBarMain->click(QStringLiteral("BTN_SAV"));
         },
         "Se Produjo un Error al Grabar la Cabecera de la Observación (refused)"},
        {"state", [this](FObservacionesABM *s) { s->mnuEstado[stateItem(s, 6)]->trigger(); },
         "Se Produjo un Error al Cambiar el Estado de la Observación (refused)"},
        {"extension", [](FObservacionesABM *s) { W::ProrrogaMenu_Click(*s, s->mnuProrrogaAdd); },
         "Se Produjo un Error al Grabar el Detalle de la Prorroga de la Observación (refused)"},
    };
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    // One handler covers the cases that open a dialog. The days have to be acceptable ones, as a
    // refusal for the range would end the extension before it reached the failing update.
    fillDialogs(QStringLiteral("c"), QStringLiteral("10"));
    for (const Case &c : cases) {
        // Loading again takes away what the previous case left on the screen, such as the title
        // typed for the save.
        ASSERT_TRUE(s->LoadObservacion(1));
        const QList<int> before = counts();
        ui->clear();
        c.run(s);
        EXPECT_TRUE(messages().contains(QString::fromUtf8(c.message))) << c.name << messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(counts(), before) << c.name;
        // After the failure the screen must still hold observation 1, ready for another try.
        EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, 1) << c.name;
    }
}

TEST_F(RegisterWritersTest, AFailingSnapshotOnlyWarns)
{
    // With Raise(Abort) only the snapshot's insert is undone and the transaction lives on, so the
    // update after it can still be stored. A trigger that rolled the whole transaction back would
    // not allow that.
    exec(QStringLiteral("Create Trigger FailHistory Before Insert On ObservacionesSeguimientoHistorico Begin "
                        "Select Raise(Abort, 'refused'); End"));
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    s->txtObservacion->setText(QStringLiteral("Sin historia"));
    ASSERT_TRUE(s->TBarMain->click(QStringLiteral("BTN_SAV")));
    EXPECT_TRUE(messages().contains(QStringLiteral("Se Produjo un Error al Grabar el Registro Histórico de la Observación (refused)")));
    // The order matters: the warning about the snapshot comes first, and the save still ends by
    // telling its success.
    EXPECT_EQ(messages().last(), QStringLiteral("La Observación Se Grabó con Exito"));
    EXPECT_EQ(raw(QStringLiteral("Select Observacion From ObservacionesSeguimiento Where ObservacionSeguimientoId = 1")),
              QStringLiteral("Sin historia"));
}

TEST_F(RegisterWritersTest, RisksRecommendationsAndRequestsAreAddedAndEdited)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    // Picks the lowest enabled type that observation 1 does not have yet, since a second risk of
    // the same type is refused. If there were none, Min would give Null and the check below would
    // stop the test.
    const QString tipo = raw(QStringLiteral("Select Min(TipoRiesgoId) From TipoRiesgos Where IsEnabled = 1 And "
                                               "TipoRiesgoId Not In (Select TipoRiesgoId From "
                                               "ObservacionesSeguimientoRiesgos Where ObservacionSeguimientoId = 1)"));
    ASSERT_FALSE(tipo.isEmpty());
    // One handler serves the dialogs of this test and tells them apart by type. It holds tipo by
    // reference, so a dialog opened through it must come while this test is still running.
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *d = qobject_cast<FObservacionesRiesgosABM *>(dialog)) {
            d->cboTipoRiesgoId->Find(tipo);
            d->rtfComentario->setTextRTF(kQuote);
        } else if (auto *d = qobject_cast<FObservacionesRecomendacionesABM *>(dialog)) {
            d->cboGerenciaId->setCurrentIndex(0);
            d->rtfRecomendacion->setTextRTF(kQuote);
        } else if (auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog)) {
            d->cboAuditadoId->Find(QStringLiteral("E101"));
            d->rtfPedido->setTextRTF(kQuote);
        } else if (auto *d = qobject_cast<FObservacionesRespuestasABM *>(dialog)) {
            d->dtpFechaRespuesta->setValue(QDate(2024, 3, 5));
            d->rtfRespuesta->setTextRTF(kQuote + QStringLiteral(" respuesta"));
        }
    };
    const int risks = s->GRDetail[3]->rowCount();
    ASSERT_TRUE(W::AddRiesgo(*s));
    EXPECT_EQ(s->GRDetail[3]->rowCount(), risks + 1);
    EXPECT_EQ(raw(QStringLiteral("Select Comentario From ObservacionesSeguimientoRiesgos Where "
                                    "ObservacionSeguimientoId = 1 And TipoRiesgoId = ") + tipo),
              kQuote);
    // The same type again is refused, saying why: one risk per type. Nothing
    // more is stored, and the grid gets no row.
    const QString stored = raw(QStringLiteral("Select Count(*) || '|' || Group_Concat(Comentario) From "
                                              "ObservacionesSeguimientoRiesgos Where ObservacionSeguimientoId = 1"));
    // The type's name is needed because the refusal names the type as the user knows it, not by
    // its id.
    const QString tipoName = raw(QStringLiteral("Select TipoRiesgo From TipoRiesgos Where TipoRiesgoId = ") + tipo);
    ui->clear();
    // The writer returns true although nothing is stored, so its result does not tell whether a
    // risk was added; the message, the rows and the grid do.
    ASSERT_TRUE(W::AddRiesgo(*s));
    EXPECT_EQ(messages().last(), QStringLiteral("Se Produjo un Error al Grabar el Detalle de los Riesgos de las "
                                                "Observaciones (la observación ya tiene un riesgo del tipo «%1»)")
                                     .arg(tipoName));
    EXPECT_EQ(raw(QStringLiteral("Select Count(*) || '|' || Group_Concat(Comentario) From "
                                 "ObservacionesSeguimientoRiesgos Where ObservacionSeguimientoId = 1")),
              stored);
    EXPECT_EQ(s->GRDetail[3]->rowCount(), risks + 1);

    const int recs = count(QStringLiteral("ObservacionesSeguimientoRecomendaciones"), QStringLiteral("ObservacionSeguimientoId = 1"));
    ASSERT_TRUE(W::AddRecomendacion(*s));
    // Here the text stands inside a SQL literal, so each of its apostrophes is doubled; the double
    // quotes stay single. The count is 1 only if the stored text equals kQuote exactly.
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimientoRecomendaciones"),
                    QStringLiteral("ObservacionSeguimientoId = 1 And Recomendacion = ") + QStringLiteral("'O''Brien \"dijo\" ''no'''")),
              1);
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimientoRecomendaciones"), QStringLiteral("ObservacionSeguimientoId = 1")),
              recs + 1);
    // Edited in place: the new row is the grid's last.
    s->GRDetail[5]->setCurrentRow(s->GRDetail[5]->rowCount() - 1);
    // Column 1 of this grid holds the RecomendacionId, which is needed to read back the very row
    // that was edited.
    const QString number = s->GRDetail[5]->cell(s->GRDetail[5]->rowCount() - 1, 1).toString();
    // The new handler first checks that the dialog opens with the stored text, then changes it.
    // The text is trimmed because only its words matter, not white space the editor may put around
    // them.
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *d = qobject_cast<FObservacionesRecomendacionesABM *>(dialog)) {
            EXPECT_EQ(d->rtfRecomendacion->text().trimmed(), kQuote);
            d->rtfRecomendacion->setTextRTF(QStringLiteral("Revisar ") + kQuote);
        }
    };
    ASSERT_TRUE(W::EditRecomendacion(*s));
    EXPECT_EQ(raw(QStringLiteral("Select Recomendacion From ObservacionesSeguimientoRecomendaciones Where "
                                 "ObservacionSeguimientoId = 1 And RecomendacionId = ") + number),
              QStringLiteral("Revisar ") + kQuote);
    // The number of rows is the same as after the addition, so the edit changed its row and did
    // not add another.
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimientoRecomendaciones"), QStringLiteral("ObservacionSeguimientoId = 1")),
              recs + 1);
    // The previous handler knows only recommendations, so the request and answer dialogs need
    // theirs installed again before AddPedido.
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog)) {
            d->cboAuditadoId->Find(QStringLiteral("E101"));
            d->rtfPedido->setTextRTF(kQuote);
        } else if (auto *d = qobject_cast<FObservacionesRespuestasABM *>(dialog)) {
            d->dtpFechaRespuesta->setValue(QDate(2024, 3, 5));
            d->rtfRespuesta->setTextRTF(kQuote + QStringLiteral(" respuesta"));
        }
    };

    Settings().mMailServer.clear(); // no mail server: the send fails, the request stays
    ASSERT_TRUE(W::AddPedido(*s));
    // The highest PedidoId of the observation is the request just added. It is read after
    // AddPedido and identifies the row for the answer as well.
    const QString pedido = raw(QStringLiteral("Select Max(PedidoId) From ObservacionesSeguimientoPedidos Where "
                                                 "ObservacionSeguimientoId = 1"));
    EXPECT_EQ(raw(QStringLiteral("Select AuditadoId || '|' || Pedido From ObservacionesSeguimientoPedidos Where "
                                    "ObservacionSeguimientoId = 1 And PedidoId = ") + pedido),
              QStringLiteral("E101|") + kQuote);
    // The answer, on the new row.
    s->GRDetail[7]->setCurrentRow(s->GRDetail[7]->rowCount() - 1);
    // The answer goes to the grid's current row, which is why the last row was selected first.
    ASSERT_TRUE(W::EditRespuesta(*s));
    // Answering must leave the auditee alone, so E101 is read back with the answer. In SQL,
    // joining with a Null gives Null, so a missing part would spoil the whole text instead of
    // going unnoticed.
    EXPECT_EQ(raw(QStringLiteral("Select Respuesta || '|' || Date(FechaRespuesta) || '|' || AuditadoId From "
                                    "ObservacionesSeguimientoPedidos Where ObservacionSeguimientoId = 1 And PedidoId = ")
                     + pedido),
              kQuote + QStringLiteral(" respuesta|2024-03-05|E101"));
}

TEST_F(RegisterWritersTest, AttributesAreShownAndWrittenBack)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    // Observation 1's row holds Nulls: they read as empty.
    struct Seen
    {
        QString combo, date, text;
        bool dateShown = false;
        int maxLength = 0;
        // The starting value is deliberately not the one expected, so the check for Unchecked also
        // proves that the handler ran and looked at the box.
        Qt::CheckState check = Qt::PartiallyChecked;
    } seen;
    // The handler holds this by reference: the first run is cancelled and the second accepted,
    // with the same edits made in both.
    bool accept = false;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *d = qobject_cast<FAtributosABM *>(dialog);
        if (!d)
            return;
        seen.combo = d->cboAtributoId[0]->currentText();
        seen.dateShown = d->dtpAtributoId[1]->hasDate();
        seen.date = d->dtpAtributoId[1]->value().toString(Qt::ISODate);
        seen.check = d->chkAtributoId[2]->checkState();
        seen.maxLength = d->txtAtributoId[3]->maxLength();
        d->txtAtributoId[3]->setText(kQuote);
        d->chkAtributoId[2]->setCheckState(Qt::PartiallyChecked);
        // The answer is queued only after the dialog has been read and filled, so the edits are
        // already in the controls when it is cancelled or accepted.
        ui->queueAnswer(accept ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    };
    // A Null is read as a dash, which keeps it apart from an empty text if the cancelled dialog
    // had written one.
    const QString before = raw(QStringLiteral("Select Coalesce(Atributo004,'-') From ObservacionesSeguimientoAtributos Where ObservacionSeguimientoId = 1"));
    ASSERT_TRUE(W::EditAtributos(*s));
    EXPECT_EQ(seen.combo, QStringLiteral("Caja"));
    EXPECT_TRUE(seen.dateShown);
    EXPECT_EQ(seen.date, QStringLiteral("2009-03-03"));
    EXPECT_EQ(seen.check, Qt::Unchecked);
    EXPECT_EQ(seen.maxLength, 100);
    // Cancelled: nothing written.
    EXPECT_EQ(raw(QStringLiteral("Select Coalesce(Atributo004,'-') From ObservacionesSeguimientoAtributos Where ObservacionSeguimientoId = 1")), before);
    accept = true;
    ASSERT_TRUE(W::EditAtributos(*s));
    // The combo and the date were not touched and must come back as they were, the date as
    // 20090303. The half-ticked box is stored as 2, which is not Qt's own number for that state,
    // so the check state cannot be written as it is.
    EXPECT_EQ(raw(QStringLiteral("Select Atributo001 || '|' || Atributo002 || '|' || Atributo003 || '|' || Atributo004 "
                                 "From ObservacionesSeguimientoAtributos Where ObservacionSeguimientoId = 1")),
              QStringLiteral("Caja|20090303|2|") + kQuote);

    // An observation without a row: the lists start empty, no date is shown,
    // and an untouched Ok writes no row.
    const QString bare = raw(QStringLiteral("Select Min(ObservacionSeguimientoId) From ObservacionesSeguimiento Where "
                                            "ObservacionSeguimientoId Not In (Select ObservacionSeguimientoId From "
                                            "ObservacionesSeguimientoAtributos) And ObservacionRelacionId = 0"));
    ASSERT_TRUE(s->LoadObservacion(bare.toDouble()));
    // This handler changes nothing and only looks. The values in seen are left over from the
    // observation before, a shown date and "Caja", so the checks below pass only if this dialog
    // opened and replaced them.
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *d = qobject_cast<FAtributosABM *>(dialog)) {
            seen.dateShown = d->dtpAtributoId[1]->hasDate();
            seen.combo = d->cboAtributoId[0]->currentText();
            ui->queueAnswer(QStringLiteral("OK"));
        }
    };
    ASSERT_TRUE(W::EditAtributos(*s));
    EXPECT_FALSE(seen.dateShown);
    EXPECT_EQ(seen.combo, QString());
    EXPECT_EQ(raw(QStringLiteral("Select Count(*) From ObservacionesSeguimientoAtributos Where ObservacionSeguimientoId = ")
                  + bare),
              QStringLiteral("0"));
}

TEST_F(RegisterWritersTest, ARiskChangesItsTypeButNeverOntoAnother)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 20); // risks of types 1 and 3
    // The handler reads this when the dialog opens, so each step sets the wanted type just before
    // its edit.
    int tipo = 0;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *d = qobject_cast<FObservacionesRiesgosABM *>(dialog))
            d->cboTipoRiesgoId->Find(QString::number(tipo));
    };
    // Column 1 of the risk grid is the type. Rows are looked up by type because their position is
    // not what the test is about; -1 means that no row has it.
    const auto rowOfType = [&](int type) {
        for (int r = 0; r < s->GRDetail[3]->rowCount(); ++r)
            if (s->GRDetail[3]->cell(r, 1).toInt() == type)
                return r;
        return -1;
    };
    // Each risk is written as type:id in the order of its type, so the text shows both which types
    // exist and which risk holds each of them.
    const QString risks = QStringLiteral("Select Group_Concat(TipoRiesgoId || ':' || RiesgoId, ',') From (Select * From "
                                         "ObservacionesSeguimientoRiesgos Where ObservacionSeguimientoId = 20 Order By TipoRiesgoId)");
    ASSERT_EQ(raw(risks), QStringLiteral("1:1,3:2"));
    // Onto type 3, which the other risk has: refused, nothing overwritten.
    s->GRDetail[3]->setCurrentRow(rowOfType(1));
    tipo = 3;
    ui->clear();
    // As when adding, the refusal is told in a message and the writer still returns true.
    ASSERT_TRUE(W::EditRiesgo(*s));
    EXPECT_TRUE(messages().last().startsWith(
        QStringLiteral("Se Produjo un Error al Grabar el Detalle de los Riesgos de las Observaciones (la observación ya "
                       "tiene un riesgo del tipo «")))
        << messages().last().toStdString();
    EXPECT_EQ(raw(risks), QStringLiteral("1:1,3:2"));
    EXPECT_EQ(s->GRDetail[3]->cell(rowOfType(1), 1).toInt(), 1);
    // Onto the free type 4: the row itself changes.
    tipo = 4;
    // The current row is still the risk that was to become type 3. Its id stays 1 and only its
    // type changes, so 1:1 becomes 4:1 and now sorts after 3:2; a delete and a new insert could
    // have given it another id.
    ASSERT_TRUE(W::EditRiesgo(*s));
    EXPECT_EQ(raw(risks), QStringLiteral("3:2,4:1"));
    EXPECT_GE(rowOfType(4), 0);
}

TEST_F(RegisterWritersTest, EditingAnUnansweredRequestKeepsItUnanswered)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 4);
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog)) {
            d->dtpFechaPedido->setValue(QDate(2009, 6, 1));
            d->rtfPedido->setTextRTF(kQuote);
        }
    };
    ASSERT_EQ(s->GRDetail[7]->rowCount(), 1);
    s->GRDetail[7]->setCurrentRow(0);
    ASSERT_TRUE(W::EditPedido(*s));
    // An unanswered request holds 1 January 1900 as its answer date. The edit must write that
    // back, as any other date would make the request look answered. The auditee, column 2 of the
    // grid, was not touched in the dialog and must stay too.
    EXPECT_EQ(raw(QStringLiteral("Select Pedido || '|' || Date(FechaPedido) || '|' || Date(FechaRespuesta) || '|' || "
                                 "AuditadoId From ObservacionesSeguimientoPedidos Where ObservacionSeguimientoId = 4")),
              kQuote + QStringLiteral("|2009-06-01|1900-01-01|") + s->GRDetail[7]->cell(0, 2).toString());
    // A cancelled dialog leaves grid and database alone.
    const QList<int> before = counts();
    // The handler above is still installed and fills this dialog as well, so the test shows that
    // Cancel discards a request that was already typed in.
    ui->queueAnswer(QStringLiteral("Cancel"));
    ASSERT_TRUE(W::AddPedido(*s));
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(s->GRDetail[7]->rowCount(), 1);
}

// A request without an auditee is stored with 0, which names nobody: its
// "Auditado" shows blank, in a new row and loaded again.
TEST_F(RegisterWritersTest, ARequestWithoutAuditeeShowsItBlank)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 4);
    // Only the request's text is filled; the auditee's combo is left alone, which is the case
    // under test.
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog))
            d->rtfPedido->setTextRTF(QStringLiteral("Sin auditado"));
    };
    ASSERT_TRUE(W::AddPedido(*s));
    qv::grid::Grid *grid = s->GRDetail[7];
    // Reads the text the view displays, not the cell's value: the two can differ, and here the
    // stored 0 must not be seen by the user.
    const auto auditeeShown = [&](int row) {
        return grid->view()->model()->index(row, grid->columnIndex(QStringLiteral("AuditadoId"))).data().toString();
    };
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(raw(QStringLiteral("Select AuditadoId From ObservacionesSeguimientoPedidos Where "
                                 "ObservacionSeguimientoId = 4 And Pedido = 'Sin auditado'")),
              QStringLiteral("0"));
    EXPECT_EQ(auditeeShown(1), QString());
    EXPECT_FALSE(auditeeShown(0).isEmpty()); // the demo's request names its auditee
    // The first check saw the row as the writer added it; loading again fills the grid from the
    // database, and both ways must show the blank.
    ASSERT_TRUE(s->LoadObservacion(4));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(auditeeShown(1), QString());
}

TEST_F(RegisterWritersTest, RelateAndUnrelate)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 3);
    // Collects the keys that the search dialog lists, so the test can check afterwards which
    // observations were kept out of it.
    QStringList offered;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *search = qobject_cast<FSearch *>(dialog);
        if (!search)
            return;
        for (int r = 0; r < search->GRDetail->rowCount(); ++r) {
            const QString key = search->GRDetail->cell(r, QStringLiteral("ObservacionSeguimientoId")).toString();
            offered << key;
            // Only the row is selected here; the dialog's own answer then accepts it.
            if (key == QLatin1String("7"))
                search->GRDetail->setCurrentRow(r);
        }
    };
    const auto history = [&](int id) {
        return count(QStringLiteral("ObservacionesSeguimientoHistorico"), QStringLiteral("ObservacionSeguimientoId = %1").arg(id));
    };
    const int h7 = history(7), h3 = history(3);
    const int rows = s->GRDetail[8]->rowCount();
    ASSERT_TRUE(W::AddRelacion(*s));
    // The main observation of others, related ones and itself are never offered.
    for (const char *never : {"1", "3", "5", "6"})
        EXPECT_FALSE(offered.contains(QLatin1String(never))) << never;
    // The relation is stored in the related observation, whose ObservacionRelacionId names the
    // main one. The main observation's row does not change, so only 7 gets a snapshot and the
    // history of 3 stays as it was.
    EXPECT_EQ(raw(QStringLiteral("Select ObservacionRelacionId From ObservacionesSeguimiento Where ObservacionSeguimientoId = 7")),
              QStringLiteral("3"));
    EXPECT_EQ(history(7), h7 + 1);
    EXPECT_EQ(history(3), h3);
    // The new relation is added at the end of the grid, so its index equals the earlier number of
    // rows, and the steps below use that number to select it.
    ASSERT_EQ(s->GRDetail[8]->rowCount(), rows + 1);
    EXPECT_EQ(s->GRDetail[8]->cell(rows, 0).toInt(), 7);

    s->TContainer->setSelectedTab(8);
    s->GRDetail[8]->setCurrentRow(rows);
    // The removal goes through the detail toolbar, with the related tab in front and the new row
    // current, as on the screen.
    ASSERT_TRUE(s->TBarDetail->click(QStringLiteral("DEL_REL")));
    EXPECT_EQ(raw(QStringLiteral("Select ObservacionRelacionId From ObservacionesSeguimiento Where ObservacionSeguimientoId = 7")),
              QStringLiteral("0"));
    // Relating and unrelating each change the row, and each leaves a snapshot: two more than at
    // the start. The relation itself is back to 0, which stands for none.
    EXPECT_EQ(history(7), h7 + 2);
    EXPECT_EQ(s->GRDetail[8]->rowCount(), rows);
}

TEST_F(RegisterWritersTest, TheDetailDialogMarksOnlyOnMarcarAndFadesSilently)
{
    // No screen is opened in this test, so the settings are loaded directly.
    loadSettings(QStringLiteral("admin"));
    for (const char *answer : {"OK", "Cancel"}) {
        FObservacionesDetalle dialog;
        dialog.mObservacionId = 12;
        dialog.mObservacion = kQuote;
        dialog.mRiesgo = QStringLiteral("Alto");
        dialog.mPrioridadId = 3;
        dialog.mDescripcion = QStringLiteral("Texto de la descripción");
        QString shown;
        // The fields are read while the dialog is shown, because ShowForm is what puts the members
        // into them. The handler refers to the dialog of this round, so each round installs its
        // own.
        ui->onDialog = [&](QDialog *, const qv::ui::Shown &) {
            // The id and the title are joined, as are the risk and the priority: 12 with the
            // title, and Alto with 3 as "Alto - 3".
            shown = dialog.txtObservacion->text() + QLatin1Char('|') + dialog.txtRiesgoPrioridad->text() + QLatin1Char('|')
                  + dialog.rtfDescripcion->text().trimmed();
            ui->queueAnswer(QString::fromLatin1(answer));
        };
        // Only OK gives true; Cancel gives false, and the caller takes that as not marked.
        EXPECT_EQ(dialog.ShowForm(), QLatin1String(answer) == QLatin1String("OK")) << answer;
        EXPECT_EQ(shown, QStringLiteral("12 - ") + kQuote + QStringLiteral("|Alto - 3|Texto de la descripción"));
        // Driven by hand alone: a tick of the live timer on a busy machine
        // would count twice.
        dialog.tmrFade->stop();
        ASSERT_FALSE(dialog.tmrFade->isActive());
        // Thirty ticks are more than the 25 that make the other dialog below beep, so a beep of
        // this one would have been counted.
        for (int tick = 0; tick < 30; ++tick)
            dialog.fadeTick();
        EXPECT_EQ(dialog.beeps(), 0);
    }
    EXPECT_EQ(FObservacionesDetalle().TContainer->tabText(2), QStringLiteral("  Com.Auditor  "));
    // The register's other dialogs beep once, when opaque.
    FObservacionesRiesgosABM risk;
    risk.tmrFade->stop();
    ASSERT_FALSE(risk.tmrFade->isActive());
    for (int tick = 0; tick < 25; ++tick)
        risk.fadeTick();
    EXPECT_EQ(risk.beeps(), 1);
}

TEST_F(RegisterWritersTest, TheRelatedGridOpensItsObservation)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 1);
    ASSERT_GE(s->GRDetail[8]->rowCount(), 1);
    s->GRDetail[8]->setCurrentRow(0);
    // The id is taken before the menu item is triggered, as loading the chosen observation fills
    // this grid anew.
    const double chosen = s->GRDetail[8]->cell(0, 0).toDouble();
    s->mnuObservacionLoad->trigger();
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, chosen);
    // The state change's comment editor cancelled gives "Comentario".
    ASSERT_TRUE(s->LoadObservacion(9));
    // Cancelling the editor does not cancel the state change: it is still carried out and logged,
    // with a fixed word in place of the comment.
    ui->queueAnswer(QStringLiteral("Cancel"));
    s->mnuEstado[stateItem(s, 2)]->trigger();
    EXPECT_EQ(raw(QStringLiteral("Select Comentario From ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId = 9 "
                                 "Order By AccionId Desc Limit 1")),
              QStringLiteral("Comentario"));
}

TEST_F(RegisterWritersTest, TheActionLogAndTheExtensionsAreShownReadOnly)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"), 4);
    QStringList titles, texts;
    // Both the log and the extensions open in the same kind of editor dialog; titles and texts are
    // collected in the order shown, so index 0 is the log and index 1 the extensions.
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &what) {
        if (auto *editor = qobject_cast<FEditorRTF *>(dialog)) {
            titles << what.title;
            texts << editor->rtfTexto->text();
            EXPECT_TRUE(editor->rtfTexto->isReadOnly());
        }
    };
    ASSERT_TRUE(s->TBarMain->click(QStringLiteral("BTN_ACC")));
    W::ProrrogaMenu_Click(*s, s->mnuProrrogaView);
    ASSERT_EQ(titles, (QStringList{QStringLiteral("Acciones Tomadas con la Observación"),
                                   QStringLiteral("Prorroga Sobre la Observación")}));
    const int entries = count(QStringLiteral("ObservacionesSeguimientoAcciones"), QStringLiteral("ObservacionSeguimientoId = 4"));
    // Extensions are ordinary entries of the action log, known only by the word in their text.
    // They appear in the full log too, so this number is part of the one above.
    const int extensions = count(QStringLiteral("ObservacionesSeguimientoAcciones"),
                                 QStringLiteral("ObservacionSeguimientoId = 4 And Accion Like '%Prorroga%'"));
    ASSERT_GT(extensions, 0);
    // Each entry is printed with one such heading, so counting the headings counts the entries
    // shown.
    EXPECT_EQ(texts[0].count(QStringLiteral("Accion : [ ")), entries);
    EXPECT_EQ(texts[1].count(QStringLiteral("Accion : [ Solicitud de Prorroga [ ")), extensions);
    EXPECT_TRUE(texts[0].contains(QString(56, QLatin1Char('-'))));
}

TEST_F(RegisterWritersTest, TheActionClassIsDrivenByName)
{
    loadSettings(QStringLiteral("admin"));
    // The object is made from its class name and used through property and method names only, so a
    // renamed member would break its callers at run time and not when compiling.
    auto object = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CObservacionesAcciones"));
    // Entries are numbered within their observation, and Coalesce makes the first one 1 when there
    // is none yet.
    const int next = raw(QStringLiteral("Select Coalesce(Max(AccionId),0)+1 From ObservacionesSeguimientoAcciones "
                                           "Where ObservacionSeguimientoId = 2")).toInt();
    object->set(QStringLiteral("ObservacionSeguimientoId"), 2.0);
    // This number must be ignored: the entries are stored under the next free ones, which the
    // check below shows.
    object->set(QStringLiteral("AccionId"), 999);
    object->set(QStringLiteral("AccionCode"), QStringLiteral("ALTA"));
    object->set(QStringLiteral("Accion"), kQuote);
    object->set(QStringLiteral("Comentario"), QString());
    EXPECT_TRUE(object->call(QStringLiteral("AddMessage")).toBool());
    // The second call adds another entry and does not overwrite the first. If the next free number
    // is 3, the two are stored as 3 and 4, each with the fixed sentence that replaces an empty
    // comment.
    EXPECT_TRUE(object->call(QStringLiteral("AddMessage")).toBool());
    EXPECT_EQ(raw(QStringLiteral("Select Group_Concat(AccionId || ':' || AccionCode || ':' || Comentario, ';') From "
                                    "ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId = 2 And AccionId >= %1")
                         .arg(next)),
              QStringLiteral("%1:ALTA:La Acción no Tiene Comentarios Asociados;%2:ALTA:La Acción no Tiene Comentarios Asociados")
                  .arg(next)
                  .arg(next + 1));
    // The property can be set, as above, but not read; asking for it throws.
    EXPECT_THROW(object->get(QStringLiteral("Accion")), std::exception);
}

// A deleted observation's snapshots stay: a new one takes a key above them.
TEST_F(RegisterWritersTest, ANewObservationTakesAKeyAboveTheKeptHistory)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"));
    // The key lies 50 above the highest stored observation and will exist only in the history, as
    // if its observation had been deleted. With a highest key of 20 this is 70, and the new
    // observation must get 71, not 21.
    const int gone = raw(QStringLiteral("Select Max(ObservacionSeguimientoId)+50 From ObservacionesSeguimiento")).toInt();
    exec(QStringLiteral("Insert Into ObservacionesSeguimientoHistorico (ObservacionSeguimientoId, HistoricoId) "
                        "Values (%1, 20090101)").arg(gone));
    fillNew(s);
    ASSERT_TRUE(s->TBarMain->click(QStringLiteral("BTN_SAV")));
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, gone + 1);
    // Exactly one snapshot belongs to the new key, its own. A key taken from the observations
    // alone could one day meet a deleted one's snapshots and mix two histories.
    EXPECT_EQ(count(QStringLiteral("ObservacionesSeguimientoHistorico"),
                    QStringLiteral("ObservacionSeguimientoId = %1").arg(gone + 1)),
              1);
}

} // namespace
