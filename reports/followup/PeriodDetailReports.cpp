// The detail reports of a period of CReportC06, one line per observation and
// their count, on twin layouts: the stock at a date (C06R28, C06R32), the
// new observations of the period (C06R29) and the closed ones (C06R30). The stock reports differ only in
// how the plan restriction is read from clause 3.
#include "followup/FollowUpCondition.h"
#include "followup/FollowUpFrame.h"
#include "followup/FollowUpQueries.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::followup {
namespace {

// What clauses 0 to 3 give: entity, dates as yyyymmdd and plan.
struct Period
{
    QString entity, from, to, plan;
};

using PlanOf = QString (*)(const QString &clause);
using QueryOf = QString (*)(const Period &period);

// C06R32 reads its plan clause as if it were a from date: only a bare plan
// id restricts the rows, the "PlanId = '<id>'" form makes the query fail.
QString planAsDate(const QString &clause) { return fromDate(clause, DateForm::Compact); }

Period periodOf(const QStringList &clauses, PlanOf planOf)
{
    return {clauseValue(clauseAt(clauses, 0)), fromDate(clauseAt(clauses, 1), DateForm::Compact),
            toDate(clauseAt(clauses, 2), DateForm::Compact), planOf(clauseAt(clauses, 3))};
}

QString stock(const Period &p) { return queries::stockAtDate(p.entity, p.to, p.plan); }
QString newOnes(const Period &p) { return queries::newObservations(p.entity, p.from, p.to, p.plan); }
QString closed(const Period &p) { return queries::closedObservations(p.entity, p.from, p.to, p.plan); }

ReportRow detailRow(const QString &code, QueryOf queryOf, PlanOf planOf = planValue)
{
    ReportRow r = positionalRow(code);
    r.firstQuery = [queryOf, planOf](ReportFrame &f) { return queryOf(periodOf(f.conditions, planOf)); };
    r.body = [planOf](ReportFrame &f) {
        const Period p = periodOf(f.conditions, planOf);
        showRows(f, periodParameters(p.entity, p.from, p.to));
        f.bindColumns({{"FObservacionNumero", "ObservacionSeguimientoNumero"},
                       {"FAuditoria", "Auditoria"},
                       {"FCiclo", "Ciclo"},
                       {"FProceso", "Proceso"},
                       {"FObjetivo", "Objetivo"},
                       {"FTarea", "Tarea"},
                       {"FObservacion", "Observacion"},
                       {"FPlanAccion", "ComentarioAuditado"},
                       {"FRiesgoId", "RiesgoId"},
                       {"FFResolucionId", "FResolucionId"},
                       {"FTotal", "ObservacionSeguimientoNumero"}});
    };
    return r;
}

bool PrintReport_C06R28(CReportCategory &report)
{
    static const ReportRow row = detailRow(QStringLiteral("C06R28"), stock);
    return ReportFrame(report, row).run();
}

bool PrintReport_C06R32(CReportCategory &report)
{
    static const ReportRow row = detailRow(QStringLiteral("C06R32"), stock, planAsDate);
    return ReportFrame(report, row).run();
}

bool PrintReport_C06R29(CReportCategory &report)
{
    static const ReportRow row = detailRow(QStringLiteral("C06R29"), newOnes);
    return ReportFrame(report, row).run();
}

bool PrintReport_C06R30(CReportCategory &report)
{
    static const ReportRow row = detailRow(QStringLiteral("C06R30"), closed);
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C06R28", PrintReport_C06R28)
QV_REPORT_MEMBER("PrintReport_C06R29", PrintReport_C06R29)
QV_REPORT_MEMBER("PrintReport_C06R30", PrintReport_C06R30)
QV_REPORT_MEMBER("PrintReport_C06R32", PrintReport_C06R32)

} // namespace QvInformes::followup
