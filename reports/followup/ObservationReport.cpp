// The follow-up report of observations C06R01 of CReportC06: every main
// observation under follow-up with its texts, its requests and the
// observations related to it. The one report that writes to a file the
// caller names, which is how the follow-up consoles attach it to a mail.
#include "followup/FollowUpCondition.h"
#include "followup/FollowUpFrame.h"
#include "followup/FollowUpQueries.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::followup {
namespace {

void bindObservations(ReportFrame &f)
{
    f.setProperty(QStringLiteral("DQVT"), QStringLiteral("Recordset"), qv::ObjectPtr(f.report.mRecordset1));
    f.bindColumns({{"GRPObservacionH", "ObservacionSeguimientoId"},
                   {"FObservacionSeguimientoId", "ObservacionSeguimientoId"},
                   {"FAuditoriaFecha", "AuditoriaFecha"},
                   {"FAuditoriaId", "AuditoriaId"},
                   {"FAuditoria", "Auditoria"},
                   {"FRiesgo", "Riesgo"},
                   {"FCorreccionEstimada", "CorreccionOriginal"},
                   {"FCorreccionReal", "CorreccionReal"},
                   {"FObservacion", "Observacion"},
                   {"FResponsable", "Gerencia"},
                   {"FDescripcion", "Descripcion"},
                   {"FConsecuencia", "Consecuencia"},
                   {"FRecomendacion", "Recomendacion"},
                   {"FComentarioAuditado", "ComentarioAuditado"},
                   {"FFechaSeguimiento", "FechaSeguimiento"},
                   {"FFechaNueva", "FechaNueva"},
                   {"FResponsableD", "Responsable"},
                   {"FEstado", "Estado"},
                   {"FComentario", "Comentario"}});
}

bool PrintReport_C06R01(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r = followUpRow(QStringLiteral("C06R01"));
        r.firstQuery = [](ReportFrame &f) { return queries::observations(keywordCondition(f.report.ReportFilter)); };
        r.body = bindObservations;
        r.keepCallerFile = true;
        return r;
    }();
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C06R01", PrintReport_C06R01)

} // namespace QvInformes::followup
