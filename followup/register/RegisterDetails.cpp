// The register's detail writers: risks, recommendations, requests and
// answers through their dialogs, and the related observations. A row goes
// into its grid only once the database holds it.
#include "data/SqlQuote.h"
#include "system/Clock.h"
#include "grid/Grid.h"
#include "register/FObservacionesABM.h"
#include "register/ObservationGuard.h"
#include "register/ObservationTrail.h"
#include "register/RegisterDialogs.h"
#include "register/RegisterQueries.h"
#include "register/RegisterWriters.h"
#include "runtime/FSearch.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"

#include <QApplication>
#include <QDate>

namespace QvSeguimiento::RegisterWriters {

namespace T = ObservationTrail;
namespace G = ObservationGuard;

namespace {

const QString kTitle = QStringLiteral("Quovant");
// The four failure texts name the kind of detail that could not be written. TellUndone gets them
// together with the outcome of the guarded write; SameRiskType extends the risk text with its own
// reason.
const QString kRiskFailure =
    QStringLiteral("Se Produjo un Error al Grabar el Detalle de los Riesgos de las Observaciones");
const QString kRecommendationFailure =
    QStringLiteral("Se Produjo un Error al Grabar el Detalle de las Recomendaciones de la Observación");
const QString kRequestFailure = QStringLiteral("Se Produjo un Error al Grabar el Detalle de los Pedidos y Respuestas");
const QString kRelationFailure =
    QStringLiteral("Se Produjo un Error al Grabar el Detalle de las Observaciones Relacionadas");

void Inform(const QString &text) { QvInformes::ShowMessage(text, 64, kTitle, QvInformes::ModuleBuild::Seguimiento); }

// The ISO form goes to the stored procedures as the last-change date, while Day gives the form
// shown in the grids. For 5 March 2024 they give 2024-03-05 and 05/03/2024. The request procedures
// also take their request and answer dates in Day form, so the two are not interchangeable.
QString Today() { return qv::sys::today().toString(QStringLiteral("yyyy-MM-dd")); }
QString Day(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }
QString User() { return QvInformes::GetWindowsUserName(); }
// Ids are held as double, and QString::number on a double turns to exponent form beyond six
// digits: 1234567 would enter the SQL as 1.23457e+06. Going through qint64 writes plain digits.
QString Id(double id) { return QString::number(qint64(id)); }

// A cell may hold a date, a date with time, or text, depending on what filled it, so the three are
// tried in turn. When nothing fits, the result is an invalid QDate, which callers must test with
// isValid before they use it.
QDate CellDate(const QVariant &cell)
{
    if (cell.metaType().id() == QMetaType::QDate)
        return cell.toDate();
    if (cell.metaType().id() == QMetaType::QDateTime)
        return cell.toDateTime().date();
    const QString text = cell.toString().trimmed();
    for (const QString &format : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        // Cutting to ten characters drops a time of day: "05/03/2024 10:30" is read as 05/03/2024.
        // The two formats have different separators, so a text can match only one of them.
        const QDate when = QDate::fromString(text.left(10), format);
        if (when.isValid())
            return when;
    }
    return {};
}

// Throws instead of returning -1, so that no caller can read or write a row that is not there. The
// callers call it inside their try block and before any write; without a selected row they log the
// text and return false.
int CurrentRow(const qv::grid::Grid *grid)
{
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount())
        throw std::runtime_error("the grid has no current row");
    return row;
}

// Writes `cells` (by column position) into row `row`, or into a new last row.
void PutRow(qv::grid::Grid *grid, int row, const QList<std::pair<int, QVariant>> &cells)
{
    // The grid is opened for editing only while the cells are set, and the end of the function
    // locks it again whatever its state was before.
    grid->setAllowEdit(true);
    grid->setAllowAddRows(true);
    // A negative row asks for a new one. The count grows first and the index is taken from it: a
    // grid of 3 rows grows to 4 and the cells go into row 3.
    if (row < 0) {
        grid->setRowCount(grid->rowCount() + 1);
        row = grid->rowCount() - 1;
    }
    // Columns that are not listed keep what they hold. The edits rely on this to leave the key and
    // the other half of a request row untouched.
    for (const auto &[column, value] : cells)
        grid->setCell(row, column, value);
    grid->setAllowEdit(false);
    grid->setAllowAddRows(false);
}

// The risk failure, with its reason: the observation has a risk of the
// dialog's type already.
QString SameRiskType(const FObservacionesRiesgosABM &dialog)
{
    // The type's name comes from the combo's current text, so this has to be called while the
    // dialog still shows the refused choice.
    return kRiskFailure + QStringLiteral(" (la observación ya tiene un riesgo del tipo «%1»)")
                              .arg(qv::widgets::ComboBox::itemName(dialog.cboTipoRiesgoId->currentText()));
}

// Whether observation `id` holds a risk of type `tipo` already.
bool HasRiskType(FObservacionesABM &form, double id, qint32 tipo)
{
    auto same = T::Query(form.procedure(), QStringLiteral("Select TipoRiesgoId From ObservacionesSeguimientoRiesgos "
                                                         "Where ObservacionSeguimientoId = ")
                                              + Id(id) + QStringLiteral(" And TipoRiesgoId = ")
                                              + QString::number(tipo));
    // A query without a recordset gives false just as an empty one does; true means that a row was
    // found.
    return same && !same->isEOF();
}

// The risk dialog writes on OK, so that what was typed stays when the write
// is refused or fails: one risk per type and observation (`kept` is the type
// of the risk edited, which may stay; checked again at the write, as another
// user may have added one of the type meanwhile), then `write` with the
// dialog's values. False keeps the dialog open, after the reason.
void StoreOnOk(FObservacionesRiesgosABM &dialog, FObservacionesABM &form, double id, qint32 kept,
               const std::function<bool(const FObservacionesRiesgosABM &)> &write)
{
    // The dialog calls this from its OK check, after copying its controls into the public members,
    // so d holds what is on screen. The form is held by reference and must outlive the dialog; id,
    // kept and write are copied, because they are needed after StoreOnOk has returned.
    dialog.store = [&form, id, kept, write](const FObservacionesRiesgosABM &d) {
        // A risk that keeps its type must not be refused because of its own row. With kept 3,
        // saving type 3 again skips the query, while changing to 5 looks for a risk of type 5.
        // AddRiesgo passes 0, as there is no earlier type.
        if (d.mTipoRiesgoId != kept && HasRiskType(form, id, d.mTipoRiesgoId)) {
            Inform(SameRiskType(d));
            return false;
        }
        // Only a done outcome lets the dialog close as accepted, and it is after that close that
        // the callers touch the grid.
        const G::Outcome outcome = G::Write(form.procedure(), {id}, [&] { return write(d); });
        if (outcome.done)
            return true;
        TellUndone(outcome, kRiskFailure, ShownNumbers(form), false);
        return false;
    };
}

// A numbered detail: key read and row written in one guarded write.
G::Outcome AddNumbered(FObservacionesABM &form, const QString &table, const QString &keyColumn,
                       const QString &procedure, const std::function<qv::VariantList(qint64)> &values, qint64 *key)
{
    const double id = form.mObservacionActual.ObservacionSeguimientoId;
    // The number is one above the highest of this observation: with 1, 2 and 5 stored the next is
    // 6, and with none Coalesce turns the null into 0 and gives 1. Numbering starts again for each
    // observation, so a row is identified by id and number together. The values come as a function
    // because the number is known only inside the write; the caller gets it back through key and
    // should use it only when the outcome is done.
    return G::Write(form.procedure(), {id}, [&] {
        *key = T::NextKey(form.procedure(), QStringLiteral("Select (Coalesce(Max(") + keyColumn
                                               + QStringLiteral("),0)+1) As ") + keyColumn + QStringLiteral(" From ")
                                               + table + QStringLiteral(" Where ObservacionSeguimientoId = ") + Id(id));
        return T::RunProcedure(form.procedure(), procedure, values(*key));
    });
}

// A detail row's update of observation `id`, as one guarded write; false
// after telling why it was not done.
bool UpdateDetail(FObservacionesABM &form, double id, const QString &procedure, const qv::VariantList &values,
                  const QString &failure)
{
    // The values can be built before the write here, unlike in AddNumbered, because the row
    // already has its number and the caller reads it from the grid.
    const G::Outcome outcome =
        G::Write(form.procedure(), {id}, [&] { return T::RunProcedure(form.procedure(), procedure, values); });
    if (!outcome.done)
        TellUndone(outcome, failure, ShownNumbers(form), true);
    return outcome.done;
}

} // namespace

// ---- risks

bool AddRiesgo(FObservacionesABM &form)
{
    // The result tells whether the code ran without an exception, not whether a risk was added: a
    // cancelled dialog also returns true and leaves the grid as it was.
    try {
        const double id = form.mObservacionActual.ObservacionSeguimientoId;
        FObservacionesRiesgosABM dialog(&form);
        QvInformes::MakeLayered(&dialog);
        // The risk is written while ShowForm is still running, from the dialog's OK. Once ShowForm
        // returns ResultAccepted the database holds the row and only the grid is left to fill. The
        // other dialogs here are written after they close.
        StoreOnOk(dialog, form, id, 0, [&form, id](const FObservacionesRiesgosABM &d) {
            return T::RunProcedure(form.procedure(), QStringLiteral("ObservacionesSeguimientoRiesgos_Add"),
                                   {id, d.mTipoRiesgoId, d.mRiesgoId, d.mComentario, User(), Today()});
        });
        if (dialog.ShowForm() != ResultAccepted)
            return true;
        // EditRiesgo reads these positions back: 1 is the type, 2 the risk and 3 the comment. A
        // change of column order has to be made in both methods.
        PutRow(form.GRDetail[3], -1,
               {{0, id}, {1, dialog.mTipoRiesgoId}, {2, dialog.mRiesgoId}, {3, dialog.mComentario}, {4, User()},
                {5, Day(qv::sys::today())}});
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "AddRiesgo" << e.what();
        return false;
    }
}

// Loads the dialog from the current grid row, lets its OK write the change, and then puts the
// accepted values back into the same row.
bool EditRiesgo(FObservacionesABM &form)
{
    try {
        qv::grid::Grid *grid = form.GRDetail[3];
        const int row = CurrentRow(grid);
        // Has to be read before the dialog opens, since OK overwrites mTipoRiesgoId with the new
        // choice. It serves twice: as the type that may stay, and as the last procedure value,
        // which finds the stored row.
        const qint32 before = grid->cell(row, 1).toInt();
        FObservacionesRiesgosABM dialog(&form);
        QvInformes::MakeLayered(&dialog);
        dialog.mObservacionSeguimientoId = grid->cell(row, 0).toDouble();
        dialog.mTipoRiesgoId = before;
        dialog.mRiesgoId = grid->cell(row, 2).toInt();
        // The risk grid has a single comment column with plain text, but the dialog fills its
        // editor from mComentarioRTF. Setting only mComentario would open the editor without the
        // stored comment.
        dialog.mComentario = dialog.mComentarioRTF = grid->cell(row, 3).toString();
        const double id = form.mObservacionActual.ObservacionSeguimientoId;
        // The row is found by its earlier type; a type another risk of the
        // observation has would overwrite that risk.
        StoreOnOk(dialog, form, id, before, [&form, id, before](const FObservacionesRiesgosABM &d) {
            return T::RunProcedure(form.procedure(), QStringLiteral("ObservacionesSeguimientoRiesgos_Update"),
                                   {id, d.mTipoRiesgoId, d.mRiesgoId, d.mComentario, User(), Today(), before});
        });
        if (dialog.ShowForm() != ResultAccepted)
            return true;
        PutRow(grid, row,
               {{0, id}, {1, dialog.mTipoRiesgoId}, {2, dialog.mRiesgoId}, {3, dialog.mComentario}, {4, User()},
                {5, Day(qv::sys::today())}});
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "EditRiesgo" << e.what();
        return false;
    }
}

// ---- recommendations

bool AddRecomendacion(FObservacionesABM &form)
{
    // The dialog is closed before the write, so a write that is not done is told to the user, adds
    // no grid row and still returns true; false stands for an exception.
    try {
        FObservacionesRecomendacionesABM dialog(&form);
        QvInformes::MakeLayered(&dialog);
        if (dialog.ShowForm() != ResultAccepted)
            return true;
        const double id = form.mObservacionActual.ObservacionSeguimientoId;
        // AddNumbered sets this inside the write. The same number goes to the procedure as k and
        // to column 1 of the new grid row, where a later edit reads it.
        qint64 key = 0;
        const G::Outcome outcome = AddNumbered(
            form, QStringLiteral("ObservacionesSeguimientoRecomendaciones"), QStringLiteral("RecomendacionId"),
            QStringLiteral("ObservacionesSeguimientoRecomendaciones_Add"),
            [&](qint64 k) { return qv::VariantList{id, k, dialog.mGerenciaId, dialog.mRecomendacion, User(), Today()}; },
            &key);
        if (!outcome.done) {
            TellUndone(outcome, kRecommendationFailure, ShownNumbers(form), true);
            return true;
        }
        // The formatted text is not among the procedure's values. Column 4 keeps it in the grid,
        // because EditRecomendacion loads the editor from that column.
        PutRow(form.GRDetail[5], -1,
               {{0, id}, {1, key}, {2, dialog.mGerenciaId}, {3, dialog.mRecomendacion}, {4, dialog.mRecomendacionRTF},
                {5, User()}, {6, Day(qv::sys::today())}});
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "AddRecomendacion" << e.what();
        return false;
    }
}

// Seeds the dialog from the current row and updates the stored recommendation under the number in
// column 1. The grid row changes only after UpdateDetail has returned true.
bool EditRecomendacion(FObservacionesABM &form)
{
    try {
        qv::grid::Grid *grid = form.GRDetail[5];
        const int row = CurrentRow(grid);
        FObservacionesRecomendacionesABM dialog(&form);
        QvInformes::MakeLayered(&dialog);
        dialog.mObservacionSeguimientoId = grid->cell(row, 0).toDouble();
        dialog.mGerenciaId = grid->cell(row, 2).toInt();
        dialog.mRecomendacion = grid->cell(row, 3).toString();
        dialog.mRecomendacionRTF = grid->cell(row, 4).toString();
        if (dialog.ShowForm() != ResultAccepted)
            return true;
        const double id = form.mObservacionActual.ObservacionSeguimientoId;
        const qint64 key = grid->cell(row, 1).toLongLong();
        if (!UpdateDetail(form, id, QStringLiteral("ObservacionesSeguimientoRecomendaciones_Update"),
                          {id, key, dialog.mGerenciaId, dialog.mRecomendacion, User(), Today()}, kRecommendationFailure))
            return true;
        // Columns 0 and 1 are left out: an edit changes neither the observation nor the number
        // that identify the row.
        PutRow(grid, row,
               {{2, dialog.mGerenciaId}, {3, dialog.mRecomendacion}, {4, dialog.mRecomendacionRTF}, {5, User()},
                {6, Day(qv::sys::today())}});
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "EditRecomendacion" << e.what();
        return false;
    }
}

// ---- requests and answers

bool AddPedido(FObservacionesABM &form)
{
    try {
        FObservacionesPedidosABM dialog(&form);
        QvInformes::MakeLayered(&dialog);
        // A new request starts from the text in the settings. It is put in both members, since the
        // editor is filled from the formatted one.
        dialog.mPedido = dialog.mPedidoRTF = Settings().mTexto01;
        dialog.mFechaPedido = qv::sys::today();
        dialog.dtpFechaPedido->setEnabled(false);
        if (dialog.ShowForm() != ResultAccepted)
            return true;
        const double id = form.mObservacionActual.ObservacionSeguimientoId;
        // The request date written is this one, not the dialog's: the picker is locked on today
        // for a new request, and only EditPedido lets the user change it.
        const QString today = Day(qv::sys::today());
        qint64 key = 0;
        const G::Outcome outcome = AddNumbered(
            form, QStringLiteral("ObservacionesSeguimientoPedidos"), QStringLiteral("PedidoId"),
            QStringLiteral("ObservacionesSeguimientoPedidos_Add"),
            [&](qint64 k) {
                // A new request has no answer yet: the answer text is empty and 01/01/1900 stands
                // for no answer date. EditPedido writes the same date for an unanswered row, and
                // EditRespuesta recognises it by its year.
                return qv::VariantList{id,    k, dialog.mAuditadoId, dialog.mPedido, QString(), today,
                                       QStringLiteral("01/01/1900"), User(), Today()};
            },
            &key);
        if (!outcome.done) {
            TellUndone(outcome, kRequestFailure, ShownNumbers(form), true);
            return true;
        }
        // Columns 5, 6 and 8 belong to the answer and are not set for a new request. EditRespuesta
        // fills them later.
        PutRow(form.GRDetail[7], -1,
               {{0, id}, {1, key}, {2, dialog.mAuditadoId}, {3, dialog.mPedido}, {4, dialog.mPedidoRTF}, {7, today},
                {9, User()}, {10, today}});
        // Comes last, so that nobody is told of a request that was not stored: a write that is not
        // done returns above.
        SendRequestNotice(form, dialog.mAuditadoId, dialog.mPedido);
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "AddPedido" << e.what();
        return false;
    }
}

// Edits the request half of a row in grid 7, which request and answer share; EditRespuesta edits
// the other half.
bool EditPedido(FObservacionesABM &form)
{
    try {
        qv::grid::Grid *grid = form.GRDetail[7];
        const int row = CurrentRow(grid);
        FObservacionesPedidosABM dialog(&form);
        QvInformes::MakeLayered(&dialog);
        dialog.mObservacionSeguimientoId = grid->cell(row, 0).toDouble();
        dialog.mAuditadoId = grid->cell(row, 2).toString();
        dialog.mPedido = grid->cell(row, 3).toString();
        dialog.mPedidoRTF = grid->cell(row, 4).toString();
        dialog.mFechaPedido = CellDate(grid->cell(row, 7));
        dialog.dtpFechaPedido->setEnabled(true);
        if (dialog.ShowForm() != ResultAccepted)
            return true;
        const double id = form.mObservacionActual.ObservacionSeguimientoId;
        // An unanswered request keeps the stored empty answer date.
        const QDate answered = CellDate(grid->cell(row, 8));
        // An empty cell becomes 01/01/1900. A cell that already holds 01/01/1900 is a valid date
        // and comes out the same, and a real answer date such as 12/04/2024 is passed on
        // unchanged.
        const QString answerDate = answered.isValid() ? Day(answered) : QStringLiteral("01/01/1900");
        // One procedure stores request and answer together, so the answer's text from column 5 and
        // its date are handed back as they were. EditRespuesta does the reverse and hands back
        // columns 2, 3 and 7.
        if (!UpdateDetail(form, id, QStringLiteral("ObservacionesSeguimientoPedidos_Update"),
                          {id, grid->cell(row, 1).toLongLong(), dialog.mAuditadoId, dialog.mPedido,
                           grid->cell(row, 5).toString(), Day(dialog.mFechaPedido), answerDate, User(), Today()},
                          kRequestFailure))
            return true;
        PutRow(grid, row,
               {{2, dialog.mAuditadoId}, {3, dialog.mPedido}, {4, dialog.mPedidoRTF}, {7, Day(dialog.mFechaPedido)},
                {9, User()}, {10, Day(qv::sys::today())}});
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "EditPedido" << e.what();
        return false;
    }
}

bool EditRespuesta(FObservacionesABM &form)
{
    try {
        qv::grid::Grid *grid = form.GRDetail[7];
        const int row = CurrentRow(grid);
        FObservacionesRespuestasABM dialog(&form);
        QvInformes::MakeLayered(&dialog);
        dialog.mObservacionSeguimientoId = grid->cell(row, 0).toDouble();
        const QDate answered = CellDate(grid->cell(row, 8));
        // 01/01/1900 is a valid date that means unanswered, so validity alone is not enough. With
        // the year limit, 01/01/1900 and an empty cell both offer today, while 12/04/2024 is shown
        // as stored.
        dialog.mFechaRespuesta = answered.isValid() && answered.year() >= 1950 ? answered : qv::sys::today();
        dialog.mRespuesta = grid->cell(row, 5).toString();
        dialog.mRespuestaRTF = grid->cell(row, 6).toString();
        if (dialog.ShowForm() != ResultAccepted)
            return true;
        const double id = form.mObservacionActual.ObservacionSeguimientoId;
        // The request's employee, text and date come from the row, not from the dialog, which
        // knows only the answer. Passing the date through CellDate and Day gives the procedure the
        // same form whether the cell holds a date or text.
        if (!UpdateDetail(form, id, QStringLiteral("ObservacionesSeguimientoPedidos_Update"),
                          {id, grid->cell(row, 1).toLongLong(), grid->cell(row, 2).toString(),
                           grid->cell(row, 3).toString(), dialog.mRespuesta, Day(CellDate(grid->cell(row, 7))),
                           Day(dialog.mFechaRespuesta), User(), Today()},
                          kRequestFailure))
            return true;
        PutRow(grid, row, {{5, dialog.mRespuesta}, {6, dialog.mRespuestaRTF}, {8, Day(dialog.mFechaRespuesta)}});
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "EditRespuesta" << e.what();
        return false;
    }
}

// ---- related observations

bool AddRelacion(FObservacionesABM &form)
{
    try {
        const double id = form.mObservacionActual.ObservacionSeguimientoId;
        FSearch search(&form);
        QvInformes::MakeLayered(&search);
        // Keeps links one level deep. Offered are observations that point to no other, are not the
        // one on screen, and are not pointed to themselves: if 12 is linked to 7, neither is
        // offered while 20 is on screen. The inner condition also drops null links, and a null in
        // the list would make Not In match nothing. The text starts with Where, so mSearchBase
        // must not bring its own.
        search.mSentence = form.mSearchBase + QStringLiteral(" Where ObservacionRelacionId = 0 And ObservacionSeguimientoId <> ")
                         + Id(id)
                         + QStringLiteral(" And ObservacionSeguimientoId Not In ( Select Distinct ObservacionRelacionId "
                                          "From ObservacionesSeguimiento Where ObservacionRelacionId <> 0 )");
        search.mFieldName = QStringLiteral("ObservacionSeguimientoId");
        search.ShowForm();
        // An empty return means that nothing was chosen, which counts as a normal end.
        const QString chosen = search.oReturn.toText();
        if (chosen.isEmpty())
            return true;
        const double key = chosen.toDouble();
        // Read before the write because the row is needed on both ways out: its number for the
        // failure message, its texts for the new grid row. If it is no longer there, nothing is
        // written and the result is false.
        auto row = T::Query(form.procedure(),
                            QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId = ")
                                + Id(key));
        if (!row || row->isEOF())
            return false;
        // Both observations still there: the one on screen and the one chosen.
        const G::Outcome outcome = G::Write(form.procedure(), {id, key}, [&] {
            // The history is written before the update changes the observation. A history that
            // fails is told to the user but does not stop the link.
            if (!T::WriteObservationHistory(form.procedure(), key))
                Inform(T::HistoryFailureText(form.procedure()));
            // The link is stored on the chosen observation and points to the one on screen:
            // choosing 12 while 7 is open sets ObservacionRelacionId of 12 to 7.
            return T::RunText(form.procedure(), QStringLiteral("Update ObservacionesSeguimiento Set ObservacionRelacionId = ")
                                                   + Id(id) + QStringLiteral(" Where ObservacionSeguimientoId = ")
                                                   + Id(key));
        });
        if (!outcome.done) {
            G::Numbers numbers = ShownNumbers(form);
            // Adds the chosen observation under its id, so that the message has a number for it as
            // well.
            numbers.insert(qint64(key), row->value(QStringLiteral("ObservacionSeguimientoNumero")).toText());
            TellUndone(outcome, kRelationFailure, numbers, true);
            return true;
        }
        const qv::Variant date = row->value(QStringLiteral("AuditoriaFecha"));
        // Column 0 holds the chosen observation, not the one on screen, which goes to column 5.
        // DeleteRelacion takes the observation to unlink from column 0.
        PutRow(form.GRDetail[8], -1,
               {{0, key},
                {1, date.isNull() ? QString() : date.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"))},
                {2, row->value(QStringLiteral("Observacion")).toText()},
                {3, FObservacionesABM::AnswerText(row->value(QStringLiteral("ComentarioAuditado")))},
                {4, row->value(QStringLiteral("Auditoria")).toText()},
                {5, id}});
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "AddRelatedObservation" << e.what();
        return false;
    }
}

// Unlinks by setting the related observation's ObservacionRelacionId back to 0, the value that
// makes it eligible for the search in AddRelacion again. The observation itself stays.
bool DeleteRelacion(FObservacionesABM &form)
{
    try {
        qv::grid::Grid *grid = form.GRDetail[8];
        const double key = grid->cell(CurrentRow(grid), 0).toDouble();
        const G::Outcome outcome =
            G::Write(form.procedure(), {form.mObservacionActual.ObservacionSeguimientoId, key}, [&] {
                // Same order as for a new link: history first, and its failure is told without
                // stopping the update.
                if (!T::WriteObservationHistory(form.procedure(), key))
                    Inform(T::HistoryFailureText(form.procedure()));
                return T::RunText(form.procedure(),
                                  QStringLiteral("Update ObservacionesSeguimiento Set ObservacionRelacionId = 0 Where "
                                                 "ObservacionSeguimientoId = ")
                                      + Id(key));
            });
        // Told as a failed link is; the grid read again shows the relation kept.
        if (!outcome.done)
            TellUndone(outcome, kRelationFailure, ShownNumbers(form), true);
        // The grid is rebuilt from the database instead of having a row removed.
        // LoadRelacionadasGrid is given no data of its own, so mRecordset has to be replaced
        // before the call.
        form.mRecordset = T::Query(form.procedure(), RegisterQueries::RelatedQuery(form.mObservacionActual.ObservacionSeguimientoId));
        form.LoadRelacionadasGrid();
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "RemoveRelatedObservation" << e.what();
        return false;
    }
}

} // namespace QvSeguimiento::RegisterWriters
