// The incorporation of the marked audit observations into follow-up: each
// marked row (observation, first snapshot, recommendations) is one
// transaction; a failure rolls that row back and stops the run, the rows
// before it stay. Inside it the row is looked for again, so an observation
// another screen took meanwhile is skipped and named, never stored twice,
// and its key is read there, above every key the history still holds.
#include "import/FObservacionesImportacion.h"

#include "grid/Grid.h"
#include "import/ImportCommon.h"
#include "import/ImportQueries.h"
#include "register/ObservationKeys.h"
#include "register/ObservationTrail.h"
#include "runtime/GridDictionary.h"
#include "automation/AutomationError.h"
#include "runtime/MFunciones.h"
#include "runtime/ModuleSettings.h"
#include "runtime/FQVMsgBox.h"
#include "runtime/QvSeguimientoLog.h"

#include <QCoreApplication>

namespace QvSeguimiento {

using qv::Variant;
using qv::VariantList;

namespace {

// A date when the value is one or a text that reads as one; invalid otherwise.
QDateTime DateOf(const Variant &value)
{
    if (value.isBlank())
        return {};
    try {
        return value.toDateTime();
    } catch (const std::exception &) {
        return {};
    }
}

// The message for the rows found under follow-up when their turn came: the
// outcome first, then as many of those rows as the message box shows without
// scrolling, and how many more there are.
QString SkippedText(const QStringList &skipped, int stored)
{
    using QvInformes::FQVMsgBox;
    const auto more = [](qsizetype left) { return QStringLiteral("\r\ny %1 más").arg(left); };
    QString text = QStringLiteral("Se Incorporaron %1 Observaciones; %2 ya se Encuentran en Seguimiento:")
                       .arg(stored)
                       .arg(skipped.size());
    const int room = FQVMsgBox::MessageLinesShown();
    qsizetype listed = 0;
    for (; listed < skipped.size(); ++listed) {
        const QString longer = text + QStringLiteral("\r\n") + skipped[listed];
        const qsizetype left = skipped.size() - listed - 1;
        if (FQVMsgBox::MessageLines(left > 0 ? longer + more(left) : longer) > room)
            break;
        text = longer;
    }
    if (listed < skipped.size())
        text += more(skipped.size() - listed);
    return text;
}

} // namespace

// The register's snapshot writer: it reads the row into a record set of its
// own, so the recommendations walked after it stay in mRecordset.
bool FObservacionesImportacion::WriteIncorporationHistory(double id)
{
    return ObservationTrail::WriteObservationHistory(mProcedure, id);
}

bool FObservacionesImportacion::IncorporateObservaciones()
{
    Work work(*this);
    QString observacion;
    QString auditoriaId;
    bool open = false;
    // A failed write's cause is read before the rollback, itself a call.
    auto stop = [&](const QString &message, const QString &cause = {}) {
        if (open)
            Import::RollbackTrans(mProcedure);
        open = false;
        Import::ShowFailure(message, cause);
        return false;
    };
    // The message of a row that fails as a whole.
    const auto rowFailure = [&] {
        return QStringLiteral("Se Produjo un Error al Grabar la Observacion : [ ") + observacion
             + QStringLiteral(" ] - de la Auditoria : [ ") + auditoriaId + QStringLiteral(" ]");
    };
    QStringList skipped;
    int stored = 0;
    try {
        GRDetail->commitEdit();
        const qint32 dias = Settings().mDiasImportacion;
        for (int row = 0; row < GRDetail->rowCount(); ++row) {
            if (GRDetail->rowType(row) != 0 || GRDetail->isHeading(row))
                continue;
            auto cell = [&](const char *k) { return VariantOfCell(GRDetail->cell(row, QString::fromLatin1(k))); };
            const Variant mark = cell("Selection");
            if (!mark.isBlank() && mark.toDouble() != 0) {
                // The failure message names this row, whatever fails next.
                observacion = cell("Observacion").toText();
                auditoriaId = cell("AuditoriaId").toText();
                const QString audit = auditoriaId;
                const int dash = audit.indexOf(QLatin1Char('-'));
                const QString id = GetToken(audit, QStringLiteral("-"), 0);
                const QString name = dash < 0 ? QString() : audit.mid(dash + 1).trimmed();
                auto integer = [&](const char *k) { return Variant(qint64(Import::WholeNumberOf(cell(k)))); };
                const Variant closed = cell("FechaEstado5");
                if (closed.isBlank())
                    throw qv::AutomationError::standard(qv::AutomationError::InvalidUseOfNull, QStringLiteral("FechaEstado5"));
                const QDateTime closing = closed.toDateTime();
                QDateTime estimada = DateOf(cell("CorreccionEstimada"));
                if (!estimada.isValid() || estimada.date().year() <= 1900)
                    estimada = QDateTime(closing.date().addDays(dias), QTime(0, 0));
                QDateTime real = DateOf(cell("CorreccionReal"));
                if (!real.isValid())
                    real = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
                const QString auditado = cell("AuditadoId").toText().trimmed();
                const auto text = [&](const char *k) { return Variant(cell(k).toText()); };
                const auto orNA = [&](const char *k) {
                    const QString t = cell(k).toText();
                    return Variant(t.isEmpty() ? QStringLiteral("N/A") : t);
                };
                const qint32 planId = Import::WholeNumberOf(cell("PlanId"));
                const qint32 cicloId = Import::WholeNumberOf(GetToken(cell("CicloId"), QStringLiteral("-"), 0));
                const qint32 procesoId = Import::WholeNumberOf(GetToken(cell("ProcesoId"), QStringLiteral("-"), 0));
                const qint32 objetivoId = Import::WholeNumberOf(cell("ObjetivoId"));
                const qint32 tareaId = Import::WholeNumberOf(cell("TareaId"));
                const qint32 observacionId = Import::WholeNumberOf(cell("ObservacionId"));

                if (!Import::BeginTrans(mProcedure))
                    return stop(rowFailure(), ObservationTrail::FailureCause(mProcedure));
                open = true;
                const auto held = Import::GetData(mProcedure, ImportQueries::UnderFollowUpQuery(
                                                                  id, planId, cicloId, procesoId, objetivoId, tareaId, observacionId));
                if (held || Import::LastCallFailed(mProcedure)) {
                    if (!held)
                        throw std::runtime_error(Import::ErrDescription(mProcedure).toStdString());
                    Import::RollbackTrans(mProcedure);
                    open = false;
                    // One pass of arg(): a "%1" in the finding's text stays as typed.
                    skipped << QStringLiteral("Auditoría [ %1 ] - Observación [ %2 - %3 ] - Seguimiento [ %4 ]")
                                   .arg(id, QString::number(observacionId), observacion,
                                        held->value(QStringLiteral("ObservacionSeguimientoId")).toText());
                    QCoreApplication::processEvents();
                    continue;
                }
                const double key = double(ObservationKeys::NextKey(mProcedure));
                mRecordset = Import::GetData(mProcedure, ImportQueries::AuditoresQuery(id));
                const QString auditorId = mRecordset ? mRecordset->value(QStringLiteral("AuditorId")).toText() : QStringLiteral("0");
                mRecordset = Import::GetData(mProcedure, ImportQueries::RecomendacionesQuery(
                                                             id, planId, cicloId, procesoId, objetivoId, tareaId, observacionId));
                const qint64 gerenciaId = mRecordset ? mRecordset->value(QStringLiteral("GerenciaId")).toInt() : -1;
                VariantList values{key,
                                   QString::number(qint64(key)),
                                   id,
                                   name,
                                   closing,
                                   integer("EntidadId"),
                                   integer("SucursalId"),
                                   integer("EjercicioId"),
                                   qint64(planId),
                                   qint64(cicloId),
                                   qint64(procesoId),
                                   qint64(objetivoId),
                                   qint64(tareaId),
                                   qint64(observacionId),
                                   orNA("Observacion"),
                                   orNA("Descripcion"),
                                   text("ComentarioAuditor"),
                                   text("ComentarioAuditado"),
                                   text("Consecuencia"),
                                   integer("TipoObservacionId"),
                                   integer("RiesgoId"),
                                   integer("PrioridadId"),
                                   qint64(0),
                                   estimada,
                                   real,
                                   auditorId.isEmpty() ? QStringLiteral("0") : auditorId,
                                   auditado.isEmpty() ? QStringLiteral("0") : auditado,
                                   gerenciaId,
                                   0.0,
                                   qint64(0),
                                   qint64(0),
                                   qint64(1),
                                   true,
                                   Import::UserName(),
                                   Import::Today()};
                if (!Import::ExecuteProcedure(mProcedure, QStringLiteral("ObservacionesSeguimiento_Add"), values))
                    return stop(QStringLiteral("Se Produjo un Error al Grabar la Observación, Ya se encuentran en la Base de Datos"),
                                ObservationTrail::FailureCause(mProcedure));
                if (!WriteIncorporationHistory(key)) {
                    Import::ShowHistoryFailure(mProcedure, observacion);
                    // SQLite took the row's observation back with it: the
                    // row failed as a whole, as its commit would say.
                    if (Import::TransactionEnded(mProcedure))
                        return stop(rowFailure(), ObservationTrail::FailureCause(mProcedure));
                }
                if (gerenciaId != -1 && mRecordset) {
                    qint64 n = 1;
                    for (mRecordset->moveFirst(); !mRecordset->isEOF(); mRecordset->moveNext(), ++n) {
                        VariantList rec{key, n, mRecordset->value(QStringLiteral("GerenciaId")).toInt(),
                                        mRecordset->value(QStringLiteral("Recomendacion")).toText(), Import::UserName(),
                                        Import::Today()};
                        if (!Import::ExecuteProcedure(mProcedure, QStringLiteral("ObservacionesSeguimientoRecomendaciones_Add"), rec))
                            return stop(QStringLiteral(
                                            "Se Produjo un Error al Grabar el Detalle de las Recomendaciones de la Observación"),
                                        ObservationTrail::FailureCause(mProcedure));
                    }
                }
                if (!Import::CommitTrans(mProcedure))
                    return stop(rowFailure(), ObservationTrail::FailureCause(mProcedure));
                open = false;
                ++stored;
            }
            QCoreApplication::processEvents();
        }
        Import::ShowInfo(skipped.isEmpty() ? QStringLiteral("La Observaciones Se Incorporaron con Exito")
                                           : SkippedText(skipped, stored));
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "IncorporateObservaciones:" << e.what();
        return stop(rowFailure());
    }
}

} // namespace QvSeguimiento
