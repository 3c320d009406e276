// The register's record writers. Each write sequence (a row and its
// snapshot, a state change with its related observations and its entry, an
// extension with its entry) runs in one immediate transaction: a failure
// rolls the whole sequence back, and the keys read inside it stay free.
#include "register/RegisterWriters.h"
#include "system/Clock.h"

#include "data/SqlQuote.h"
#include "grid/Grid.h"
#include "register/FObservacionesABM.h"
#include "register/ObservationGuard.h"
#include "register/ObservationKeys.h"
#include "register/ObservationTrail.h"
#include "register/RegisterDialogs.h"
#include "register/RegisterQueries.h"
#include "runtime/FDialog.h"
#include "runtime/FSearch.h"
#include "runtime/MFunciones.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/CaptionFrame.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QMenu>

namespace QvSeguimiento::RegisterWriters {

namespace T = ObservationTrail;
namespace G = ObservationGuard;
using qv::widgets::ComboBox;

namespace {

const QString kTitle = QStringLiteral("Quovant");
// Shared by AddProrroga and EditProrroga, which both report through TellUndone with its bare form.
const QString kExtensionFailure =
    QStringLiteral("Se Produjo un Error al Grabar el Detalle de la Prorroga de la Observación");

void Inform(const QString &text) { QvInformes::ShowMessage(text, 64, kTitle, QvInformes::ModuleBuild::Seguimiento); }
void Plain(const QString &text) { QvInformes::ShowMessage(text, 0, QString(), QvInformes::ModuleBuild::Seguimiento); }

// Two date formats live side by side: 5 March 2024 is "2024-03-05" from Today and "05/03/2024"
// from Day. HeaderValues uses both, so they can't be swapped.
QString Today() { return qv::sys::today().toString(QStringLiteral("yyyy-MM-dd")); }
QString Day(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }
QString User() { return QvInformes::GetWindowsUserName(); }
// Keys are held as doubles; going through a 64-bit integer keeps the digits whole, where
// QString::number on the double itself would turn 1234567 into "1.23457e+06".
QString Id(double id) { return QString::number(qint64(id)); }

// A picker the user emptied: it shows no date, and the date it keeps is
// one it would show. One loaded without a date keeps a date before 2000.
bool Emptied(const qv::widgets::DatePicker *picker)
{
    // With no date shown, a kept 1900-01-01 is not emptied, as it was loaded so; a kept 2024-05-10
    // is, and so is an invalid date.
    const QDate kept = picker->value();
    return !picker->hasDate() && !(kept.isValid() && kept.year() < 2000);
}

// What a picker shows is what is saved: its date, or the stored empty date
// when the user emptied it. A stored date that counts as none (before 2000)
// is kept, so a save leaves it as it was.
QDate PickerDate(const qv::widgets::DatePicker *picker)
{
    if (picker->hasDate())
        return picker->value();
    // No date is shown from here on. A kept 2024-05-10 gives EmptyDate(), while a kept 1999-12-31
    // comes back unchanged.
    return Emptied(picker) ? EmptyDate() : picker->value();
}

// A list's id as text: the chosen item's, or the id it was given that no
// item shows (kept, not lost); "0" when it has neither.
QString ComboText(const ComboBox *combo)
{
    // An empty id becomes "0" so that the whole-number conversion in ListId has a number to read.
    const QString id = combo->chosenId();
    return id.isEmpty() ? QStringLiteral("0") : id;
}

// The same as a whole number.
qint32 ListId(const ComboBox *combo) { return WholeNumber(ComboText(combo)); }

// The state update of one observation, and its snapshot before it.
bool UpdateState(const qv::ObjectPtr &procedure, double id, qint64 estado, bool regulariza)
{
    // The snapshot has to come before the update, or it would hold the new state. A snapshot that
    // fails is told to the user and the update still runs.
    if (!T::WriteObservationHistory(procedure, id))
        Inform(T::HistoryFailureText(procedure));
    // A regularizing state stamps the real correction date with the database's current time;
    // another state sets it back to 1900-01-01, so leaving a regularized state also clears that
    // date.
    return T::RunText(procedure, QStringLiteral("Update ObservacionesSeguimiento Set EstadoId = ") + QString::number(estado)
                                     + (regulariza ? QStringLiteral(" , CorreccionReal = GetDate() Where ObservacionSeguimientoId = ")
                                                   : QStringLiteral(" , CorreccionReal = Convert(DateTime,'1900-01-01') Where ObservacionSeguimientoId = "))
                                     + Id(id));
}

// The header's controls into the record, as a save stores them.
void ReadHeader(FObservacionesABM &form, ObservacionRecord &r)
{
    // The key, EjercicioId, ObservacionId, PrioridadId and ObservacionRelacionId have no control
    // here: they keep what the record already holds, which is why the record must be the loaded or
    // freshly cleared one.
    r.ObservacionSeguimientoNumero = form.txtObservacionSeguimientoNumero->text();
    r.AuditoriaId = form.txtAuditoriaId->text();
    r.Auditoria = form.txtAuditoria->text();
    r.AuditoriaFecha = PickerDate(form.dtpAuditoriaFecha);
    r.EntidadId = ListId(form.cboEntidadId);
    r.SucursalId = ListId(form.cboSucursalId);
    r.PlanId = ListId(form.cboPlanId);
    r.CicloId = ListId(form.cboCicloId);
    r.ProcesoId = ListId(form.cboProcesoId);
    r.ObjetivoId = ListId(form.cboObjetivoId);
    r.TareaId = ListId(form.cboTareaId);
    r.Observacion = form.txtObservacion->text();
    r.Descripcion = form.rtfDescripcion->text();
    r.ComentarioAuditor = form.rtfComentarioAuditor->text();
    r.ComentarioAuditado = form.rtfComentarioAuditado->text();
    r.Consecuencia = form.rtfConsecuencia->text();
    r.TipoObservacionId = ListId(form.cboTipoObservacionId);
    r.RiesgoId = ListId(form.cboRiesgoId);
    r.FResolucionId = ListId(form.cboFResolucionId);
    r.CorreccionEstimada = PickerDate(form.dtpCorreccionEstimada);
    r.CorreccionReal = PickerDate(form.dtpCorreccionReal);
    // The auditor and the auditee keep their ids as text, unlike the other lists, whose ids are
    // read as whole numbers.
    r.AuditorId = ComboText(form.cboAuditorId);
    r.AuditadoId = ComboText(form.cboAuditadoId);
    r.GerenciaId = ListId(form.cboGerenciaId);
    r.PCTAvance = ListId(form.cboPCTAvance);
    r.TipoSolucionId = ListId(form.cboTipoSolucionId);
    // State 0 comes from a cleared screen, so a new observation starts in state 1; a loaded state
    // is left alone, since states change through ChangeEstado.
    if (r.EstadoId == 0)
        r.EstadoId = 1;
    r.IsEnabled = true;
}

// The 35 values of ObservacionesSeguimiento_Add and _Update.
qv::VariantList HeaderValues(const ObservacionRecord &r)
{
    // The values are matched by position, so a field added, dropped or moved here needs the same
    // change in both stored procedures. The header's dates go in the day-first form, the closing
    // date of the write in the year-first form.
    return {r.ObservacionSeguimientoId, r.ObservacionSeguimientoNumero, r.AuditoriaId,
            r.Auditoria, Day(r.AuditoriaFecha), r.EntidadId, r.SucursalId, r.EjercicioId,
            r.PlanId, r.CicloId, r.ProcesoId, r.ObjetivoId, r.TareaId, r.ObservacionId,
            r.Observacion, r.Descripcion, r.ComentarioAuditor, r.ComentarioAuditado,
            r.Consecuencia, r.TipoObservacionId, r.RiesgoId, r.PrioridadId, r.FResolucionId,
            Day(r.CorreccionEstimada), Day(r.CorreccionReal), r.AuditorId, r.AuditadoId,
            r.GerenciaId, r.ObservacionRelacionId, r.PCTAvance, r.TipoSolucionId,
            r.EstadoId, true, User(), Today()};
}

} // namespace

QString StateChangeFailureText() { return QStringLiteral("Se Produjo un Error al Cambiar el Estado de la Observación"); }

QString ExtensionDaysText(int maximum)
{
    return QStringLiteral("Atención, Los Días de Prórroga Deben Estar Entre 0 y ") + QString::number(maximum);
}

G::Numbers ShownNumbers(const FObservacionesABM &form)
{
    // Pairs the key with the number held in the record, so a message about a deleted observation
    // can name it by the number the user knows.
    const ObservacionRecord &r = form.mObservacionActual;
    return {{qint64(r.ObservacionSeguimientoId), r.ObservacionSeguimientoNumero}};
}

// Gives the user one message for a write that was not done. Deleted observations take precedence
// over the general failure text, because the cause alone would not say that the row is gone.
void TellUndone(const G::Outcome &outcome, const QString &failure, const G::Numbers &numbers, bool bare)
{
    if (!outcome.gone.isEmpty())
        Inform(G::GoneText(outcome.gone, numbers));
    else if (bare)
        Plain(T::WithReason(failure, outcome.cause));
    else
        Inform(T::WithReason(failure, outcome.cause));
}

// ---- header

bool ValidateObservacion(FObservacionesABM &form)
{
    // Stops at the first problem, so the user sees one message at a time, in the order of the
    // table below. It reads the controls, not the record, which is filled later by ReadHeader.
    try {
        const struct
        {
            bool empty;
            const char *message;
        } checks[] = {
            {form.cboEntidadId->currentText().isEmpty(), "Atención, La Entidad es un Valor Obligatorio"},
            {form.txtAuditoriaId->text().isEmpty(), "Atención, El Número de Auditoría es un Valor Obligatorio"},
            {form.txtAuditoria->text().isEmpty(), "Atención, El Nombre de Auditoría es un Valor Obligatorio"},
            {form.txtObservacion->text().isEmpty(), "Atención, El Nombre de la Observación es un Valor Obligatorio"},
            {form.rtfDescripcion->text().isEmpty(), "Atención, La Descripcion de la Observación es un Valor Obligatorio"},
        };
        // The conditions were worked out when the table was built; the loop just looks for the
        // first that holds.
        for (const auto &check : checks) {
            if (check.empty) {
                // The messages are narrow literals with accented letters, so they are decoded as
                // UTF-8.
                Inform(QString::fromUtf8(check.message));
                return false;
            }
        }
        // A typed text that is no date is not saved as if it were one.
        if (!TypedDatesValid(form.QVHeader))
            return false;
        // An estimate erased, or one in 1900 or before (it would read back as
        // the empty date), is not saved: the observation would count overdue
        // since 1900.
        const qv::widgets::DatePicker *estimate = form.dtpCorreccionEstimada;
        // An estimate loaded with a date before 2000 and showing none is not counted as emptied,
        // so an old observation can still be saved.
        if (Emptied(estimate) || (estimate->hasDate() && IsNoDate(estimate->value()))) {
            Inform(QStringLiteral("Atención, La Fecha de Corrección Estimada es un Valor Obligatorio"));
            return false;
        }
        // Refused as it stands: the real date stays on screen and stored,
        // for the user to correct one of the two.
        const QDate real = PickerDate(form.dtpCorreccionReal);
        // With an estimate of 10 March, a real date of 1 March is refused and one of 10 March
        // passes. A real date that counts as none is not compared.
        if (!IsNoDate(real) && real < PickerDate(form.dtpCorreccionEstimada)) {
            Inform(QStringLiteral("Atención, La Fecha de Corrección Estimada no Puede Superar a la Real"));
            return false;
        }
        QCoreApplication::processEvents();
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "ValidateObservacion" << e.what();
        return false;
    }
}

// Adds or updates the observation on screen, depending on whether its key is -1. The record is
// changed in place during the write, so a failure has to put the copy back; a success loads the
// stored row again.
bool SaveObservacion(FObservacionesABM &form)
{
    ObservacionRecord &r = form.mObservacionActual;
    // A failed save leaves the screen as it was: the record with its key,
    // and a number box the save filled in empty again, so the next save
    // gives the key it stores under (another user may take this one).
    const ObservacionRecord before = r;
    const bool isNew = before.ObservacionSeguimientoId == -1;
    // True when the number box is empty, which means that the save supplies the number itself.
    const bool numberGiven = form.txtObservacionSeguimientoNumero->text().isEmpty();
    G::Outcome outcome;
    try {
        // A new observation has no stored row to look for, so the guard gets an empty list instead
        // of the key -1.
        const QList<double> stored = isNew ? QList<double>() : QList<double>{before.ObservacionSeguimientoId};
        outcome = G::Write(form.procedure(), stored, [&] {
            if (isNew)
                r.ObservacionSeguimientoId = double(ObservationKeys::NextKey(form.procedure()));
            // The key doubles as the number: key 57 puts "57" in the box. This must stand between
            // taking the key and ReadHeader, which reads the number from the box.
            if (numberGiven)
                form.txtObservacionSeguimientoNumero->setText(Id(r.ObservacionSeguimientoId));
            ReadHeader(form, r);
            const qv::VariantList values = HeaderValues(r);
            if (isNew) {
                // A new row is added first and its snapshot taken afterwards, since there is
                // nothing to copy before.
                const bool saved = T::RunProcedure(form.procedure(), QStringLiteral("ObservacionesSeguimiento_Add"), values);
                if (saved && !T::WriteObservationHistory(form.procedure(), r.ObservacionSeguimientoId))
                    Inform(T::HistoryFailureText(form.procedure()));
                return saved;
            }
            // For a stored row the order is the reverse: the snapshot keeps the values that the
            // update is about to replace.
            if (!T::WriteObservationHistory(form.procedure(), r.ObservacionSeguimientoId))
                Inform(T::HistoryFailureText(form.procedure()));
            return T::RunProcedure(form.procedure(), QStringLiteral("ObservacionesSeguimiento_Update"), values);
        });
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "SaveObservacion" << e.what();
        // An exception leaves no outcome from the guard, so it is marked as not done here and
        // takes the same path as a refused write.
        outcome.done = false;
        outcome.cause = T::FailureCause(form.procedure());
    }
    if (!outcome.done) {
        TellUndone(outcome, QStringLiteral("Se Produjo un Error al Grabar la Cabecera de la Observación"),
                   ShownNumbers(form), false);
        r = before;
        if (numberGiven)
            form.txtObservacionSeguimientoNumero->clear();
        return false;
    }
    // Loading again shows what the database stored, and gives the screen the new key after an add.
    form.LoadObservacion(r.ObservacionSeguimientoId);
    Inform(QStringLiteral("La Observación Se Grabó con Exito"));
    return true;
}

// ---- state

bool StateRegularizes(const qv::ObjectPtr &procedure, qint64 estado)
{
    // Tells whether moving to this state sets the real correction date. A state without a row, or
    // with a Null flag, counts as not regularizing.
    const auto row = T::Query(procedure, QStringLiteral("Select * From TipoEstadosSeguimiento Where EstadoId = ")
                                             + QString::number(estado));
    if (!row || row->isEOF())
        return false;
    const qv::Variant v = row->value(QStringLiteral("Regulariza"));
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

G::Outcome StoreStateChange(const qv::ObjectPtr &procedure, double id, qint64 estado, bool regulariza,
                            const QString &accion, const QString &comentario, bool withRelated)
{
    // The order is the observation's state, its log entry, then the related observations. The
    // first step that returns false ends the sequence and leaves the whole change undone.
    return G::Write(procedure, {id}, [&] {
        if (!UpdateState(procedure, id, estado, regulariza) || !T::AddAccion(procedure, id, accion, comentario))
            return false;
        if (!withRelated)
            return true;
        qv::VariantList args{Settings().mApplicationName, QStringLiteral("ObservacionesSeguimiento_GetRelacionadas"),
                             qv::Variant(qv::VariantList{id}), true, 0, 4, 0};
        const qv::Variant result = procedure->callRef(QStringLiteral("GetData"), args);
        const auto related = result.isObject() ? std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject())
                                               : nullptr;
        // The related keys are read out before the first update, so the recordset is finished with
        // when further statements run on the same data access.
        QList<double> keys;
        for (related ? related->moveFirst() : void(); related && !related->isEOF(); related->moveNext())
            keys << related->value(QStringLiteral("ObservacionSeguimientoId")).toDouble();
        // Related observations get the new state and a snapshot, but the log entry is written for
        // the first observation alone.
        for (double key : keys)
            if (!UpdateState(procedure, key, estado, regulariza))
                return false;
        return true;
    });
}

bool ChangeEstado(FObservacionesABM &form, int k)
{
    try {
        // The index comes from the menu and must match a place in mnuEstado.
        if (k < 0 || k >= form.mnuEstado.size())
            return false;
        const double id = form.mObservacionActual.ObservacionSeguimientoId;
        if (id == -1)
            return false;
        QAction *item = form.mnuEstado[k];
        // LoadLists puts the state's id on each item it fills; an item without one falls back to
        // its position counted from 1, so the third item means state 3.
        const qint64 estado = item->data().isValid() ? item->data().toLongLong() : k + 1;
        const bool regulariza = StateRegularizes(form.procedure(), estado);
        // The comment is asked for before the confirmation, so an answer other than 6 drops the
        // typed comment and writes nothing. That path returns true, as a cancelled change is no
        // failure.
        const QString comentario = EditComentario(form, QStringLiteral("Comentario de Cambio de Estado"),
                                                  QStringLiteral("Comentario"), false);
        if (QvInformes::ShowMessage(QStringLiteral("Desea Cambiar el Estado de la Observación?"), 36, kTitle,
                                    QvInformes::ModuleBuild::Seguimiento) != 6)
            return true;
        // The item's caption becomes the action text of the log entry.
        const G::Outcome outcome =
            StoreStateChange(form.procedure(), id, estado, regulariza, item->text(), comentario, true);
        if (!outcome.done)
            TellUndone(outcome, StateChangeFailureText(), ShownNumbers(form), false);
        // A gone observation leaves the screen empty, as its load finds no row.
        form.LoadObservacion(id);
        return outcome.done;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "ChangeEstado" << e.what();
        return false;
    }
}

// ---- extensions

bool AddProrroga(FObservacionesABM &form)
{
    // Taken before the dialog opens, and used for the write and for the load at the end, so both
    // concern the same observation.
    const double id = form.mObservacionActual.ObservacionSeguimientoId;
    try {
        FObservacionesProrrogaABM dialog(&form);
        QvInformes::MakeLayered(&dialog);
        dialog.mObservacionSeguimientoId = id;
        // The date on screen is what the dialog works with; inside the write it serves only if the
        // stored one can't be read.
        dialog.mCorreccionEstimada = PickerDate(form.dtpCorreccionEstimada);
        // The dialog refuses a count of days out of range itself.
        if (dialog.ShowForm() == ResultAccepted) {
            const int n = dialog.mDiasProrroga;
            const G::Outcome outcome = G::Write(form.procedure(), {id}, [&] {
                // The entry's dates are the stored ones the database moves,
                // not an unsaved date on screen.
                auto row = T::Query(form.procedure(), QStringLiteral("Select CorreccionEstimada From "
                                                                    "ObservacionesSeguimiento Where "
                                                                    "ObservacionSeguimientoId = ")
                                                         + Id(id));
                // The stored date is read before the update below moves it; read afterwards, the
                // entry would count the extension twice.
                const QDate from = row && !row->isEOF() ? RegisterDate(row->value(0)) : dialog.mCorreccionEstimada;
                if (!T::WriteObservationHistory(form.procedure(), id))
                    Inform(T::HistoryFailureText(form.procedure()));
                // The database adds the days to its own column, so the new date rests on the
                // stored estimate even if the screen shows another.
                if (!T::RunText(form.procedure(), QStringLiteral("Update ObservacionesSeguimiento Set CorreccionEstimada = "
                                                                 "DateAdd(day, ")
                                                      + QString::number(n)
                                                      + QStringLiteral(", CorreccionEstimada) Where ObservacionSeguimientoId = ")
                                                      + Id(id)))
                    return false;
                // Ten days from 5 March 2024 give "Solicitud de Prorroga [ 10 ] Dias - Desde el :
                // [05/03/2024] Hasta el [15/03/2024]". The word "Prorroga" must stay, because
                // ViewProrrogas finds the extension entries by it.
                const QString text = QStringLiteral("Solicitud de Prorroga [ ") + QString::number(n)
                                   + QStringLiteral(" ] Dias - Desde el : [") + Day(from)
                                   + QStringLiteral("] Hasta el [") + Day(from.addDays(n)) + QStringLiteral("]");
                return T::AddAccion(form.procedure(), id, text, dialog.mComentario);
            });
            if (!outcome.done)
                TellUndone(outcome, kExtensionFailure, ShownNumbers(form), true);
        }
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "AddProrroga" << e.what();
        return false;
    }
    // Reached after a cancelled dialog and an undone write too; an exception is the one way past
    // it.
    form.LoadObservacion(id);
    return true;
}

// Changes the comment of one extension entry, found by observation and action number together. The
// days and dates in the entry's action text stay as they were written.
bool EditProrroga(FObservacionesABM &form, int accionId)
{
    try {
        const double id = form.mObservacionActual.ObservacionSeguimientoId;
        auto row = T::Query(form.procedure(),
                            QStringLiteral("Select * From ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId = ")
                                + Id(id) + QStringLiteral(" And AccionId = ") + QString::number(accionId));
        if (!row || row->isEOF())
            return false;
        const qv::Variant comment = row->value(QStringLiteral("Comentario"));
        if (comment.isNull())
            return false;
        const QString t = EditComentario(form, QStringLiteral("Edición de Prorrogas"), comment.toText(), false);
        // An empty text leaves the stored comment alone, so a comment can't be blanked this way.
        if (t.isEmpty())
            return true;
        // The log outlives its observation: an entry of one deleted is not edited.
        const G::Outcome outcome = G::Write(form.procedure(), {id}, [&] {
            // The typed comment enters the statement as a quoted literal, so an apostrophe in it
            // doesn't end the text early.
            return T::RunText(form.procedure(), QStringLiteral("Update ObservacionesSeguimientoAcciones Set Comentario = ")
                                                   + qv::data::quoted(t) + QStringLiteral(" Where ObservacionSeguimientoId = ")
                                                   + Id(id) + QStringLiteral(" And AccionId = ") + QString::number(accionId));
        });
        if (!outcome.done)
            TellUndone(outcome, kExtensionFailure, ShownNumbers(form), true);
        // True here means that the edit was dealt with; a write that was not done has already been
        // told to the user.
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "EditProrroga" << e.what();
        return false;
    }
}

// Shows the whole action log of the observation as read-only text, state changes and extensions
// together; ViewProrrogas shows the extensions alone.
bool ShowActionHistory(FObservacionesABM &form)
{
    try {
        auto rows = T::Query(form.procedure(),
                             QStringLiteral("Select * From ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId = ")
                                 + Id(form.mObservacionActual.ObservacionSeguimientoId));
        if (!rows)
            return false;
        EditComentario(form, QStringLiteral("Acciones Tomadas con la Observación"), T::ActionLogText(rows), true);
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "ViewAcciones" << e.what();
        return false;
    }
}

bool ViewProrrogas(FObservacionesABM &form)
{
    const double id = form.mObservacionActual.ObservacionSeguimientoId;
    if (id == -1)
        return false;
    // Extensions are recognised by the action's wording, as the query has no other mark for them;
    // AddProrroga writes that word.
    auto rows = T::Query(form.procedure(), QStringLiteral("Select * From ObservacionesSeguimientoAcciones Where Accion "
                                                         "Like '%Prorroga%' And ObservacionSeguimientoId = ")
                                              + Id(id));
    if (!rows)
        return false;
    EditComentario(form, QStringLiteral("Prorroga Sobre la Observación"), T::ActionLogText(rows), true);
    return true;
}

void ProrrogaMenu_Click(FObservacionesABM &form, QAction *item)
{
    // Viewing comes first because it changes nothing: it needs no confirmation and is open for
    // corrected observations as well.
    if (item == form.mnuProrrogaView) {
        ViewProrrogas(form);
        return;
    }
    // The item is either the add command or one of the edit items; another action is ignored.
    const bool isAdd = item == form.mnuProrrogaAdd;
    if (!isAdd && !form.mnuProrrogaEdit.contains(item))
        return;
    // Only a loaded observation not yet corrected is extended.
    if (form.mObservacionActual.ObservacionSeguimientoId == -1 || form.mObservacionActual.CorreccionReal.year() > 2000)
        return;
    const QString question = isAdd ? QStringLiteral("Desea Prorrogar la Fecha de Corrección de la Observación?")
                                   : QStringLiteral("Desea Editar la Prorroga de la Observación?");
    // An answer other than 6 leaves without opening a dialog.
    if (QvInformes::ShowMessage(question, 36, kTitle, QvInformes::ModuleBuild::Seguimiento) != 6)
        return;
    // An edit item carries the number of its log entry as data, which EditProrroga needs to find
    // the row.
    if (isAdd)
        AddProrroga(form);
    else
        EditProrroga(form, item->data().toInt());
}

bool LoadRelatedObservation(FObservacionesABM &form)
{
    try {
        // The row is checked before use because the grid may be empty or have no selection; the
        // exception thrown for that ends in the general load message below.
        const int row = form.GRDetail[8]->currentRow();
        if (row < 0 || row >= form.GRDetail[8]->rowCount())
            throw std::runtime_error("the grid has no current row");
        // The first column of this grid holds the observation's key.
        const double key = form.GRDetail[8]->cell(row, 0).toDouble();
        // One another process deleted would load as an empty screen: the
        // person is told instead, the observation shown stays, and the grid
        // read again leaves the gone one out. The grid names it by its key.
        const QList<qint64> gone = G::Missing(form.procedure(), {key});
        if (!gone.isEmpty()) {
            Inform(G::GoneText(gone, {}, false));
            // The query goes by the observation still on screen, not the deleted one, and its
            // result is put in mRecordset before the grid is loaded again.
            form.mRecordset = T::Query(form.procedure(),
                                       RegisterQueries::RelatedQuery(form.mObservacionActual.ObservacionSeguimientoId));
            form.LoadRelacionadasGrid();
            return false;
        }
        return form.LoadObservacion(key);
    } catch (const std::exception &) {
        Inform(QStringLiteral("Se Produjo un Error al Cargar la Observación"));
        return false;
    }
}

// ---- the traces, over the screen's data access and its observation

bool AddAccion(FObservacionesABM &form, const QString &accion, const QString &comentario)
{
    // The entry goes to the observation on screen; the extension and state writers call the trail
    // directly with the key they fixed at their start.
    return T::AddAccion(form.procedure(), form.mObservacionActual.ObservacionSeguimientoId, accion, comentario);
}

bool WriteObservationHistory(FObservacionesABM &form, double key)
{
    return T::WriteObservationHistory(form.procedure(), key);
}

QString EditComentario(FObservacionesABM &form, const QString &title, const QString &text, bool readOnly)
{
    return T::EditComentario(&form, title, text, readOnly);
}

// Sends through the screen's data access, and the work object lives until the return, so it covers
// the whole sending.
bool SendEmployeeMail(FObservacionesABM &form, const QString &employeeId, const QString &subject,
                      const QString &message)
{
    // A Kill that comes while the mail is out closes the screen after it.
    ScreenForm::Work work(form);
    return T::SendEmployeeMail(form.procedure(), employeeId, subject, message);
}

bool SendRequestNotice(FObservacionesABM &form, const QString &auditadoId, const QString &pedido)
{
    // Held for the same reason as in SendEmployeeMail: the screen must outlast the sending of the
    // notice.
    ScreenForm::Work work(form);
    return T::SendRequestNotice(form.procedure(), auditadoId, pedido);
}

} // namespace QvSeguimiento::RegisterWriters
