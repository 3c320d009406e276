// The internal-audit report C04R13 and the audit considerations report
// C04R15 of CReportC04: the audit's data block, its control objective, the
// scope of the control process by process, and the signatures.
#include "audit/AuditGeometry.h"
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditQueries.h"
#include "audit/AuditReportSupport.h"
#include "audit/AuditRichText.h"
#include "audit/AuditTexts.h"
#include "audit/LayoutBoxes.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::audit {
namespace {

// Fills two related audit reports from one header row, several name queries and a detail listing
// the scope by process. Each entry point hands a static ReportRow to a ReportFrame; the row
// carries the body that sets the texts and the fit that adapts the geometry. Both bodies take the
// audit id from the frame, set the header controls, then add the signatures and bind the scope
// detail through the same helper. They differ in how the audited people are shown and in which
// rich texts are printed.
void scopeDetail(ReportFrame &f, const QString &id)
{
    f.bindDetail(queries::internalAuditDetail(id));
    bindColumns(f, {{"GRPProcesoH", "Proceso"}, {"FProceso", "Proceso"}, {"FAlcance", "Alcance"}});
}

// Sets plain Text properties throughout, including the objective, which passes through richTextOf
// first; considerationsBody writes its objective to TextRTF instead.
void internalAuditBody(ReportFrame &f)
{
    const QString id = auditoriaId(f);
    setText(f, QStringLiteral("FEntidad"), codeAndName(f.header(QStringLiteral("EntidadId")), f.header(QStringLiteral("Entidad"))));
    setText(f, QStringLiteral("FSucursal"), codeAndName(f.header(QStringLiteral("SucursalId")), f.header(QStringLiteral("Sucursal"))));
    f.setReportDate(QStringLiteral("FFecha"), true);
    setText(f, QStringLiteral("FAuditoriaNumero"), textOf(f.header(QStringLiteral("AuditoriaNumero"))));
    setText(f, QStringLiteral("FDuracion"),
            plannedDuration(f.header(QStringLiteral("FechaEstimadaIni")), f.header(QStringLiteral("FechaEstimadaFin"))));

    // One query result is split into a manager text and a chiefs text, so the two controls draw on
    // the same set of names.
    const ManagerAndChiefs auditados =
        managerAndChiefs(columnValues(f, queries::auditadosPorFuncion(id), QStringLiteral("Auditado")));
    // Without a manager the control is not touched and keeps what the layout gave it. The chiefs'
    // text below has no such test and is set in either case.
    if (auditados.hasManager)
        setText(f, QStringLiteral("FAuditadosGerente"), auditados.gerente);
    f.tolerant([&] { setText(f, QStringLiteral("FAuditadosJefe"), auditados.jefes); }, "operations chiefs");
    setText(f, QStringLiteral("FAuditores"),
            internalAuditAuditors(columnValues(f, queries::auditores(id), QStringLiteral("Auditor"))));

    setText(f, QStringLiteral("FObjetivoAuditoria"), richTextOf(objectiveText(f)));
    signatures(f, id);
    scopeDetail(f, id);
}

// Follows the order of internalAuditBody but adds the audit's name and joins the audited people
// into a single list, without separating a manager.
void considerationsBody(ReportFrame &f)
{
    const QString id = auditoriaId(f);
    setText(f, QStringLiteral("FEntidad"), codeAndName(f.header(QStringLiteral("EntidadId")), f.header(QStringLiteral("Entidad"))));
    setText(f, QStringLiteral("FAuditoria"), textOf(f.header(QStringLiteral("Auditoria"))));
    f.setReportDate(QStringLiteral("FFecha"), true);
    setText(f, QStringLiteral("FAuditoriaNumero"), textOf(f.header(QStringLiteral("AuditoriaNumero"))));
    setText(f, QStringLiteral("FDuracion"),
            plannedDuration(f.header(QStringLiteral("FechaEstimadaIni")), f.header(QStringLiteral("FechaEstimadaFin"))));

    // The query runs outside the tolerant step, which covers just the joining and setting of the
    // text.
    const QList<qv::Variant> auditados = columnValues(f, queries::auditadosPorFuncion(id), QStringLiteral("Auditado"));
    f.tolerant([&] { setText(f, QStringLiteral("FAuditados"), joinNames(auditados, texts::SeparadorBarras)); },
               "auditees");
    setText(f, QStringLiteral("FAuditores"),
            internalAuditAuditors(columnValues(f, queries::auditores(id), QStringLiteral("Auditor"))));

    f.setProperty(QStringLiteral("FObjetivoAuditoria"), QStringLiteral("TextRTF"), richTextOf(objectiveText(f)));
    // This control shows the PlanAccionAuditoria column, converted by actionPlanRichText, although
    // its name speaks of something else. The other rich texts here go through richTextOf.
    f.setProperty(QStringLiteral("FCosideracionAuditoria"), QStringLiteral("TextRTF"),
                  actionPlanRichText(f.header(QStringLiteral("PlanAccionAuditoria"))));
    f.setProperty(QStringLiteral("FObservacionAuditoria"), QStringLiteral("TextRTF"),
                  richTextOf(f.header(QStringLiteral("ObservacionAuditoria"))));
    f.setProperty(QStringLiteral("FComentarioAuditoria"), QStringLiteral("TextRTF"),
                  richTextOf(f.header(QStringLiteral("ComentarioAuditoria"))));

    signatures(f, id);
    scopeDetail(f, id);
}

// Holds what the two codes share, then adds what differs. C04R13 keeps ReportRow's own defaults
// for the header query and the footer tag.
ReportRow internalAuditRow(const QString &code)
{
    const bool considerations = code == QLatin1String("C04R15");
    ReportRow row;
    row.code = code;
    row.dateClause = DateClause::Guarded;
    row.auditField = false;
    // Emptied on purpose, replacing whatever the row starts with: the geometry of these layouts is
    // handled by the fit function below.
    row.stretched = {};
    if (considerations) {
        row.headerQuery = queries::headerC04R15();
        row.tag = FooterTag::Short;
        row.body = considerationsBody;
    } else {
        row.body = internalAuditBody;
    }
    // The flag is captured by value because the function object lives on in a static row after
    // this call has returned; a reference would dangle. The inner lambda may capture by reference,
    // since fitLayout runs it before returning. The width is read when the fit runs, so it belongs
    // to the layout at hand.
    row.fit = [considerations](ReportFrame &f) {
        const double W = f.layoutWidth();
        fitLayout(layoutOf(f), [&](Boxes &b) { stretchInternalAudit(b, W, considerations); });
    };
    return row;
}

bool PrintReport_C04R13(CReportCategory &report)
{
    // Initialized once, on the first call. The report itself goes to the frame, not to the row.
    static const ReportRow row = internalAuditRow(QStringLiteral("C04R13"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R15(CReportCategory &report)
{
    static const ReportRow row = internalAuditRow(QStringLiteral("C04R15"));
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C04R13", PrintReport_C04R13)
QV_REPORT_MEMBER("PrintReport_C04R15", PrintReport_C04R15)

} // namespace QvInformes::audit
