// The detail reports of a period of CReportC06, one line per observation and
// their count, on twin layouts: the stock at a date (C06R28, C06R32), the
// new observations of the period (C06R29), the closed ones (C06R30) and the
// critical ones open at its end (C06R31). The stock reports differ only in
// how the plan restriction is read from clause 3.
#include "followup/FollowUpCondition.h"
#include "followup/FollowUpFrame.h"
#include "followup/FollowUpQueries.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::followup {
namespace {

// What clauses 0 to 3 give: entity, dates (as yyyymmdd but in C06R31) and plan.
struct Period
{
    QString entity, from, to, plan;
};

using PlanOf = QString (*)(const QString &clause);
// C06R31 keeps its dates as written and reads no plan.
QString noPlan(const QString &) { return QString(); }
using QueryOf = QString (*)(const Period &period);

// C06R32 reads its plan clause as if it were a from date: only a bare plan
// id restricts the rows, the "PlanId = '<id>'" form makes the query fail.
QString planAsDate(const QString &clause) { return fromDate(clause, DateForm::Compact); }

Period periodOf(const QStringList &clauses, PlanOf planOf, DateForm form)
{
    return {clauseValue(clauseAt(clauses, 0)), fromDate(clauseAt(clauses, 1), form), toDate(clauseAt(clauses, 2), form),
            planOf(clauseAt(clauses, 3))};
}

QString stock(const Period &p) { return queries::stockAtDate(p.entity, p.to, p.plan); }
QString newOnes(const Period &p) { return queries::newObservations(p.entity, p.from, p.to, p.plan); }
QString closed(const Period &p) { return queries::closedObservations(p.entity, p.from, p.to, p.plan); }
QString critical(const Period &p) { return queries::criticalObservations(p.entity, p.to); }

ReportRow detailRow(const QString &code, QueryOf queryOf, PlanOf planOf = planValue,
                    DateForm form = DateForm::Compact)
{
    ReportRow r = positionalRow(code);
    r.firstQuery = [=](ReportFrame &f) { return queryOf(periodOf(f.conditions, planOf, form)); };
    r.body = [=](ReportFrame &f) {
        const Period p = periodOf(f.conditions, planOf, form);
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

bool PrintReport_C06R31(CReportCategory &report)
{
    static const ReportRow row = detailRow(QStringLiteral("C06R31"), critical, noPlan, DateForm::AsWritten);
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C06R28", PrintReport_C06R28)
QV_REPORT_MEMBER("PrintReport_C06R29", PrintReport_C06R29)
QV_REPORT_MEMBER("PrintReport_C06R30", PrintReport_C06R30)
QV_REPORT_MEMBER("PrintReport_C06R31", PrintReport_C06R31)
QV_REPORT_MEMBER("PrintReport_C06R32", PrintReport_C06R32)

} // namespace QvInformes::followup
