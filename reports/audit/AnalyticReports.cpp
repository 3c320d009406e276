// The analytic audit report of CReportC04: C04R11 (layout A, without the
// auditee's answer) and C04R12 (layout B, with it). Pending observations of
// the analytic risks, by work programme, auditee and management unit; every
// unit's block closes with the delivery date, the answer deadline and the
// auditors.
#include "audit/AnalyticSteps.h"
#include "audit/AuditGeometry.h"
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditQueries.h"
#include "audit/AuditReportSupport.h"
#include "audit/AuditTexts.h"
#include "audit/LayoutBoxes.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"
#include "runtime/ReportSettings.h"


namespace QvInformes::audit {
namespace {

// The detail query's rows; nothing when the audit has no observation to
// report. A query the database refused is a failure, not an empty report.
qv::data::RecordsetPtr observations(ReportFrame &f, const QString &id)
{
    const std::optional<QString> inList = queries::riskInList(Settings().mRiesgoAnalitico);
    if (!inList)
        return nullptr; // no risk chosen selects no observation
    return f.rowsOrFailure(queries::analyticDetail(id, *inList));
}

void analyticBody(ReportFrame &f)
{
    const bool layoutB = f.row.code == QLatin1String("C04R12");
    const QString id = auditoriaId(f);

    deliveryBox(f, id);

    qv::data::RecordsetPtr rows = observations(f, id);
    if (!rows) {
        if (layoutB)
            throw NoData(QStringLiteral("la auditoría %1 no tiene observaciones para informar").arg(id));
        rows = f.rowsOrFailure(queries::analyticSubstitute(Settings().mTextoAnaliticoVacio));
        if (!rows)
            throw NoData(QStringLiteral("no se pudo leer la fila sustituta de la auditoría %1").arg(id));
    }
    f.report.mRecordset2 = rows;
    f.setProperty(QStringLiteral("DQVT"), QStringLiteral("Recordset"), qv::ObjectPtr(rows));

    for (const char *key : {"CicloId", "ProcesoId", "ObjetivoId", "TareaId", "AuditadoId", "GerenciaId"}) {
        const QString group = QStringLiteral("GRP") + QLatin1String(key);
        f.setProperty(group + QLatin1Char('H'), QStringLiteral("DataField"), QString(QLatin1String(key)));
        f.setProperty(group + QLatin1Char('F'), QStringLiteral("DataField"), QString(QLatin1String(key)));
    }
    bindColumns(f, {{"FCiclo", "Ciclo"},
                    {"FProceso", "Proceso"},
                    {"FObjetivo", "Objetivo"},
                    {"FTarea", "Tarea"},
                    {"FAlcanceTarea", "AlcanceTarea"},
                    {"FAuditado", "Auditado"},
                    {"FGerencia", "Gerencia"},
                    {"FObservacionNumero", "ObservacionId"},
                    {"FObservacionDescripcion", "ObservacionDescripcion"},
                    {"FRiesgo", "Riesgo"},
                    {"FConsecuencia", "Consecuencia"},
                    {"FRecomendacion", "Recomendacion"}});
    if (layoutB)
        bindColumns(f, {{"FComentarioAuditado", "ComentarioAuditado"}});
}

ReportRow analyticRow(const QString &code)
{
    ReportRow row;
    row.code = code;
    row.dateClause = code == QLatin1String("C04R11") ? DateClause::Tolerant : DateClause::Guarded;
    row.title = texts::TituloAnalitico;
    row.stretched = {};
    row.body = analyticBody;
    row.fit = [](ReportFrame &f) {
        const double W = f.layoutWidth();
        const bool layoutB = f.row.code == QLatin1String("C04R12");
        fitLayout(layoutOf(f), [&](Boxes &b) { stretchAnalytic(b, W, layoutB); });
        headingsShowTheirWords(layoutOf(f));
    };
    return row;
}

bool PrintReport_C04R11(CReportCategory &report)
{
    static const ReportRow row = analyticRow(QStringLiteral("C04R11"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R12(CReportCategory &report)
{
    static const ReportRow row = analyticRow(QStringLiteral("C04R12"));
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C04R11", PrintReport_C04R11)
QV_REPORT_MEMBER("PrintReport_C04R12", PrintReport_C04R12)

} // namespace QvInformes::audit
