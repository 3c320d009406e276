// The executive summary C04R32 and the control objectives and scope report
// C04R33 of CReportC04: each fills its own header fields under its layout's
// title and closes with the supervisor's and the head of internal audit's
// signatures.
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditReportSupport.h"
#include "audit/AuditQueries.h"
#include "audit/AuditTexts.h"
#include "audit/LayoutBoxes.h"
#include "audit/SummaryGeometry.h"
#include "audit/SyntheticQueries.h"

#include "runtime/ReportMembers.h"

namespace QvInformes::audit {
namespace {

qv::Variant header(ReportFrame &f, const char *column) { return f.header(QLatin1String(column)); }

void commonFields(ReportFrame &f)
{
    f.setReportDate(QStringLiteral("FFecha"), true);
    setText(f, QStringLiteral("FAuditoriaNumero"), textOf(header(f, "AuditoriaNumero")));
}

void executiveBody(ReportFrame &f)
{
    const QString id = auditoriaId(f);
    setText(f, QStringLiteral("FSucursal"), codeAndName(header(f, "SucursalId"), header(f, "Sucursal")));
    commonFields(f);
    // The conclusion under header B, its lines kept and its text escaped.
    f.setProperty(QStringLiteral("FComentarioAuditoria"), QStringLiteral("TextRTF"),
                  ReportFrame::wrapRichText(textOf(header(f, "ComentarioAuditoria")), ReportFrame::RtfHeader::B));
    f.bindDetail(queries::executiveDetail(id));
    // A new group at each change of the task's text.
    bindColumns(f, {{"GRPObjetivoIdH", "Tarea"}, {"FObjetivo", "Tarea"}, {"FObservacion", "Descripcion"},
                    {"FConsecuencia", "Consecuencia"}, {"FComentarioAuditor", "ComentarioAuditor"}});
    signatures(f, id);
}

void scopeBody(ReportFrame &f)
{
    const QString id = auditoriaId(f);
    setText(f, QStringLiteral("FCiclo"), codeAndName(header(f, "CicloId"), header(f, "Ciclo")));
    commonFields(f);
    setText(f, QStringLiteral("FDuracion"), plannedDuration(header(f, "FechaEstimadaIni"), header(f, "FechaEstimadaFin")));
    const QList<qv::Variant> auditados = columnValues(f, queries::auditadosPorFuncion(id), QStringLiteral("Auditado"));
    f.tolerant([&] { setText(f, QStringLiteral("FAuditados"), joinNames(auditados, texts::SeparadorBarras)); },
               "auditees");
    setText(f, QStringLiteral("FAuditores"),
            joinNames(columnValues(f, queries::auditores(id), QStringLiteral("Auditor")), texts::SeparadorBarras));
    // Each text as stored: a document prints formatted, plain text as it is.
    setText(f, QStringLiteral("FObjetivoAuditoria"), objectiveText(f));
    for (const auto &[control, column] : {std::pair{"FAlcanceAuditoria", "AlcanceAuditoria"},
                                          std::pair{"FCosideracionAuditoria", "CosideracionAuditoria"},
                                          std::pair{"FObservacionAuditoria", "ObservacionAuditoria"}})
        setText(f, QLatin1String(control), textOf(header(f, column)));
    signatures(f, id);
}

ReportRow summaryRow(const QString &code)
{
    const bool scope = code == QLatin1String("C04R33");
    ReportRow row;
    row.code = code;
    row.headerQuery = scope ? queries::headerByCycle() : queries::header();
    row.auditField = false;
    row.tag = FooterTag::Short;
    row.fullWidthLines = {QStringLiteral("Line03")};
    row.stretched = {QStringLiteral("ILogo"), QStringLiteral("lblTitulo"),
                     scope ? QStringLiteral("FAlcanceAuditoria") : QStringLiteral("FObjetivo")};
    row.body = scope ? scopeBody : executiveBody;
    row.fit = [scope](ReportFrame &f) {
        const double W = f.layoutWidth();
        fitLayout(layoutOf(f), [&](Boxes &b) { fitSummary(b, W, scope); });
    };
    return row;
}

bool PrintReport_C04R32(CReportCategory &report)
{
    static const ReportRow row = summaryRow(QStringLiteral("C04R32"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R33(CReportCategory &report)
{
    static const ReportRow row = summaryRow(QStringLiteral("C04R33"));
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C04R32", PrintReport_C04R32)
QV_REPORT_MEMBER("PrintReport_C04R33", PrintReport_C04R33)

} // namespace QvInformes::audit
