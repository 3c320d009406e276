// Storing the rows read from a workbook, and the administrator's deletion of
// every observation under follow-up. Each is one transaction: a stop rolls
// the whole run back, so a retry never stores a row twice.
#include "import/FObservacionesImportacionExcel.h"

#include "grid/Grid.h"
#include "import/ImportCommon.h"
#include "import/ImportQueries.h"
#include "register/ObservationKeys.h"
#include "register/ObservationTrail.h"
#include "runtime/GridDictionary.h"
#include "runtime/MFunciones.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/ProgressBar.h"
#include "widgets/Toolbar.h"

#include <QCoreApplication>

namespace QvSeguimiento {

using qv::Variant;
using qv::VariantList;

bool FObservacionesImportacionExcel::IncorporateObservaciones()
{
    Work work(*this);
    bool open = false;
    // `reason`: the cell that failed, or a failed write's cause, read before
    // the rollback, itself a call.
    auto stop = [&](const QString &message, const QString &reason = {}) {
        if (open)
            Import::RollbackTrans(mProcedure);
        open = false;
        Import::ShowFailure(message, reason);
        return false;
    };
    // The row and cell being converted, so that a value that is no number
    // or date is named where it is in the sheet.
    int row = -1;
    const char *converting = nullptr;
    try {
        if (!Import::BeginTrans(mProcedure))
            return stop(QStringLiteral("Se Produjo un Error al Grabar la Observación"), ObservationTrail::FailureCause(mProcedure));
        open = true;
        // Read inside the run's transaction, above the keys the history keeps.
        double key = double(ObservationKeys::NextKey(mProcedure) - 1);
        const int rows = GRDetail->rowCount();
        QVProgressBar->setCurrentValue(0);
        QVProgressBar->setMinimumValue(1);
        QVProgressBar->setMaximumValue(std::max(rows, 1));
        GRDetail->commitEdit();
        const QString user = Import::UserName();
        const QString today = Import::Today();
        for (row = 0; row < rows; ++row) {
            QVProgressBar->setCurrentValue(row + 1);
            auto cell = [&](const char *k) { return VariantOfCell(GRDetail->cell(row, QString::fromLatin1(k))); };
            if (cell("Auditoria").toText().isEmpty())
                continue;
            key += 1;
            auto text = [&](const char *k) { return Variant(cell(k).toText()); };
            auto integer = [&](const char *k) {
                converting = k;
                const Variant v(qint64(Import::WholeNumberOf(cell(k))));
                converting = nullptr;
                return v;
            };
            auto date = [&](const char *k) {
                converting = k;
                const Variant v(cell(k).toDateTime());
                converting = nullptr;
                return v;
            };
            const Variant gerenciaId = integer("GerenciaId");
            Variant estimada;
            try {
                estimada = cell("CorreccionEstimada").toDateTime();
            } catch (const std::exception &) {
                estimada = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
            }
            VariantList values{key,
                               text("ObservacionSeguimientoNumero"),
                               text("AuditoriaId"),
                               text("Auditoria"),
                               date("AuditoriaFecha"),
                               integer("EntidadId"),
                               integer("SucursalId"),
                               integer("EjercicioId"),
                               integer("PlanId"),
                               integer("CicloId"),
                               integer("ProcesoId"),
                               integer("ObjetivoId"),
                               integer("TareaId"),
                               integer("ObservacionId"),
                               text("Observacion"),
                               text("Descripcion"),
                               text("ComentarioAuditor"),
                               text("ComentarioAuditado"),
                               text("Consecuencia"),
                               integer("TipoObservacionId"),
                               integer("RiesgoId"),
                               integer("PrioridadId"),
                               qint64(0),
                               estimada,
                               date("CorreccionReal"),
                               text("AuditorId"),
                               text("AuditadoId"),
                               gerenciaId,
                               0.0,
                               qint64(0),
                               qint64(0),
                               qint64(1),
                               true,
                               user,
                               today};
            if (!Import::ExecuteProcedure(mProcedure, QStringLiteral("ObservacionesSeguimiento_Add"), values))
                return stop(QStringLiteral("Se Produjo un Error al Grabar la Observación, Ya se encuentran en la Base de Datos"),
                            ObservationTrail::FailureCause(mProcedure));
            if (!ObservationTrail::WriteObservationHistory(mProcedure, key))
                Import::ShowHistoryFailure(mProcedure, cell("Observacion").toText());
            const QString recomendacion = cell("Recomendacion").toText();
            if (!recomendacion.isEmpty()) {
                VariantList rec{key, qint64(1), gerenciaId, recomendacion, user, today};
                if (!Import::ExecuteProcedure(mProcedure, QStringLiteral("ObservacionesSeguimientoRecomendaciones_Add"), rec))
                    return stop(QStringLiteral(
                                    "Se Produjo un Error al Grabar el Detalle de las Recomendaciones de la Observación"),
                                ObservationTrail::FailureCause(mProcedure));
            }
            QCoreApplication::processEvents();
        }
        if (!Import::CommitTrans(mProcedure))
            return stop(QStringLiteral("Se Produjo un Error al Grabar la Observación"), ObservationTrail::FailureCause(mProcedure));
        open = false;
        const int val = TBarMain->position(QStringLiteral("BTN_VAL"));
        TBarMain->setButtonEnabled(val, false);
        TBarMain->setButtonState(val, 5);
        Import::ShowInfo(QStringLiteral("La Observaciones Se Incorporaron con Exito"));
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "IncorporateObservaciones:" << e.what();
        return stop(QStringLiteral("Se Produjo un Error al Grabar la Observación"),
                    converting ? SheetPlace(row, QString::fromLatin1(converting)) : QString());
    }
}

bool FObservacionesImportacionExcel::DeleteAllObservaciones()
{
    Work work(*this);
    const QString failure = QStringLiteral("Se Produjo un Error al Borrar las Observaciones");
    try {
        // A failed write's cause is read before the rollback, itself a call.
        const auto stop = [&](bool rollBack) {
            const QString cause = ObservationTrail::FailureCause(mProcedure);
            if (rollBack)
                Import::RollbackTrans(mProcedure);
            Import::ShowFailure(failure, cause);
            return true;
        };
        if (!Import::BeginTrans(mProcedure))
            return stop(false);
        for (const QString &statement : ImportQueries::DeleteAllStatements())
            if (!Import::Execute(mProcedure, statement))
                return stop(true);
        if (!Import::CommitTrans(mProcedure))
            return stop(true);
        Import::ShowInfo(QStringLiteral("Las Observaciones Se Eliminaron con Exito"));
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "DeleteAllObservaciones:" << e.what();
        Import::RollbackTrans(mProcedure);
        Import::ShowInfo(failure);
    }
    return true;
}

} // namespace QvSeguimiento
