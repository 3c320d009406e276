// The work orders C04R01 to C04R03 of CReportC04: the audit's data block,
// its auditees and auditors, and the subjects to verify from its plan tree.
#include "audit/AuditGeometry.h"
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditQueries.h"
#include "audit/AuditReportSupport.h"
#include "audit/AuditTexts.h"
#include "audit/LayoutBoxes.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::audit {
namespace {

void workOrderBody(ReportFrame &f)
{
    // The row's code picks the detail query and, further down, the bindings. No step of this body
    // is wrapped in tolerant, so one that throws ends the body there.
    const QString code = f.row.code;
    f.setReportDate(QStringLiteral("FFecha"), false);

    setText(f, QStringLiteral("FSucursal"), codeAndName(f.header(QStringLiteral("SucursalId")), f.header(QStringLiteral("Sucursal"))));
    setText(f, QStringLiteral("FAuditoriaNumero"), textOf(f.header(QStringLiteral("AuditoriaNumero"))));
    setText(f, QStringLiteral("FAuditoria"), textOf(f.header(QStringLiteral("Auditoria"))));
    setText(f, QStringLiteral("FEntidad"), codeAndName(f.header(QStringLiteral("EntidadId")), f.header(QStringLiteral("Entidad"))));
    setText(f, QStringLiteral("FTipoAuditoria"),
            codeAndName(f.header(QStringLiteral("TipoAuditoriaId")), f.header(QStringLiteral("TipoAuditoria"))));

    const QString id = auditoriaId(f);
    // Auditees and auditors each come from a query of their own, joined into one field, so they
    // add no rows to the detail.
    setText(f, QStringLiteral("FAuditados"),
            joinNames(columnValues(f, queries::auditados(id), QStringLiteral("Auditado")), texts::SeparadorGuion));
    setText(f, QStringLiteral("FAuditores"),
            joinNames(columnValues(f, queries::auditores(id), QStringLiteral("Auditor")), texts::SeparadorGuion));
    // Worked out from the estimated dates of the header row, not from the real ones.
    setText(f, QStringLiteral("FDuracion"),
            plannedDuration(f.header(QStringLiteral("FechaEstimadaIni")), f.header(QStringLiteral("FechaEstimadaFin"))));

    // The query depends on the code just as the branches below do: a column bound in a branch must
    // be in the rows workOrderDetail returns for that same code.
    f.bindDetail(queries::workOrderDetail(code, id));
    bindColumns(f, {{"GRPCicloIdH", "CicloId"}, {"GRPProcesoIdH", "ProcesoId"}, {"FProceso", "Proceso"}});
    // C04R01 binds no objective group: the objective's number and text are plain fields. ProcesoId
    // feeds two controls here besides the group header.
    if (code == QLatin1String("C04R01")) {
        bindColumns(f, {{"FProcesoIdH", "ProcesoId"}, {"FObjetivoId", "ObjetivoId"}, {"FObjetivo", "Objetivo"},
                        {"FProcesoId", "ProcesoId"}, {"FCicloId", "CicloId"}});
    } else if (code == QLatin1String("C04R02")) {
        // Here ObjetivoId feeds both a group header and a printed field, with the tasks bound as
        // fields.
        bindColumns(f, {{"FProcesoId", "ProcesoId"}, {"GRPObjetivoIdH", "ObjetivoId"}, {"FObjetivoId", "ObjetivoId"},
                        {"FObjetivo", "Objetivo"}, {"FTareaId", "TareaId"}, {"FTarea", "Tarea"}});
    } else {
        // Tasks group within their objective, so that equal task numbers of
        // two objectives stay two tasks; the objective level prints nothing.
        bindColumns(f, {{"FProcesoId", "ProcesoId"}, {"GRPObjetivoIdH", "ObjetivoId"}, {"GRPTareaIdH", "TareaId"},
                        {"FTareaId", "TareaId"}, {"FTarea", "Tarea"}, {"FAlcance", "Alcance"}});
    }
}

ReportRow workOrderRow(const QString &code)
{
    ReportRow row;
    row.code = code;
    row.dateClause = DateClause::Tolerant;
    // The other two codes keep the header query that ReportRow starts with.
    if (code == QLatin1String("C04R01"))
        row.headerQuery = queries::headerC04R01();
    row.title = texts::TituloOrdenTrabajo;
    row.body = workOrderBody;
    // Captures nothing: width and code are read from the frame when the layout is fitted, so the
    // function can stay in a static row and serve request after request.
    row.fit = [](ReportFrame &f) {
        const double W = f.layoutWidth();
        fitLayout(layoutOf(f), [&](Boxes &b) { stretchWorkOrder(b, W, f.row.code); });
    };
    return row;
}

bool PrintReport_C04R01(CReportCategory &report)
{
    // The row is built once, on the first call; what changes between requests comes in through
    // report.
    static const ReportRow row = workOrderRow(QStringLiteral("C04R01"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R02(CReportCategory &report)
{
    static const ReportRow row = workOrderRow(QStringLiteral("C04R02"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R03(CReportCategory &report)
{
    static const ReportRow row = workOrderRow(QStringLiteral("C04R03"));
    return ReportFrame(report, row).run();
}

} // namespace

// The functions above have internal linkage, so other files cannot name them; a new work order
// needs its line here too.
QV_REPORT_MEMBER("PrintReport_C04R01", PrintReport_C04R01)
QV_REPORT_MEMBER("PrintReport_C04R02", PrintReport_C04R02)
QV_REPORT_MEMBER("PrintReport_C04R03", PrintReport_C04R03)

} // namespace QvInformes::audit
