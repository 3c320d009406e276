// The audit-rating reports C05R05, C05R09 (cycles and processes) and C05R08
// (down to the tasks) of CReportC05: one query whose first row fills the
// header and whose rows feed the body; the layouts' handlers fill the
// weight and deviation columns. C05R08 repeats the audit's block on every
// page and prints the rating texts under it once, as the audit's group
// header, so that its first page opens with the logo and title.
#include "planning/RatingQueries.h"
#include "planning/RatingSupport.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::planning {
namespace {

void ratingHeader(ReportFrame &f)
{
    todayInto(f, "FFecha");
    for (const char *column : {"AuditoriaNumero", "CalificacionAjustada", "Puntaje"})
        setText(f, (QByteArray("F") + column).constData(), f.header(QLatin1String(column)).toText());
    // Stored texts are plain or rich text; plain text is escaped into the
    // document so that its backslashes, braces and line breaks print as such.
    setText(f, "FObservacionesTXT", ReportFrame::wrapRichText(f.header(QStringLiteral("Observaciones")).toText(), ReportFrame::RtfHeader::B));
    setText(f, "FCalificacionTXT", ReportFrame::wrapRichText(f.header(QStringLiteral("Calificacion")).toText(), ReportFrame::RtfHeader::B));
    setText(f, "FConclusionTXT", ReportFrame::wrapRichText(f.header(QStringLiteral("Conclusion")).toText(), ReportFrame::RtfHeader::B));
    f.setProperty(QStringLiteral("DQVT"), QStringLiteral("Recordset"), qv::ObjectPtr(f.report.mRecordset1));
}

ReportRow executiveRow(const QString &code)
{
    ReportRow row = ratingRow(code);
    row.firstQuery = [](ReportFrame &f) { return queries::executiveRating(f.report.ReportFilter); };
    row.entityField = false;
    row.body = [](ReportFrame &f) {
        ratingHeader(f);
        f.bindColumns({{"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FPCTCiclo", "FormulaCiclo"}, {"FPCTProceso", "FormulaProceso"},
                       {"FCalificacionCiclo", "CalificacionCiclo"}, {"FCalificacionProceso", "CalificacionProceso"},
                       {"GRPProcesoH", "CicloId"}});
        setFormat(f, {QStringLiteral("FCalificacionCiclo"), QStringLiteral("FCalificacionProceso")}, QStringLiteral("#0.00"));
    };
    return row;
}

bool PrintReport_C05R05(CReportCategory &report)
{
    static const ReportRow row = executiveRow(QStringLiteral("C05R05"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C05R09(CReportCategory &report)
{
    static const ReportRow row = executiveRow(QStringLiteral("C05R09"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C05R08(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r = ratingRow(QStringLiteral("C05R08"));
        r.firstQuery = [](ReportFrame &f) { return queries::detailedRating(f.report.ReportFilter); };
        r.entityField = false;
        r.body = [](ReportFrame &f) {
            ratingHeader(f);
            f.bindColumns({{"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FObjetivo", "Objetivo"}, {"FTarea", "Tarea"},
                           {"FPCTCiclo", "FormulaCiclo"}, {"FPCTProceso", "FormulaProceso"}, {"FPCTObjetivo", "FormulaObjetivo"},
                           {"FPCTTarea", "FormulaTarea"}, {"FCalificacionAjustada_C", "CalificacionCiclo"},
                           {"FCalificacionAjustada_P", "CalificacionProceso"}, {"FCalificacionAjustada_O", "CalificacionObjetivo"},
                           {"FCalificacionAjustada_T", "CalificacionTarea"}, {"GRPAuditoriaH", "AuditoriaId"},
                           {"GRPAuditoriaF", "AuditoriaId"}, {"GRPCicloH", "CicloId"}, {"GRPProcesoH", "ProcesoId"},
                           {"GRPObjetivoH", "ObjetivoId"}});
            setFormat(f,
                      {QStringLiteral("FCalificacionAjustada_C"), QStringLiteral("FCalificacionAjustada_P"),
                       QStringLiteral("FCalificacionAjustada_O"), QStringLiteral("FCalificacionAjustada_T")},
                      QStringLiteral("#0.00"));
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C05R05", PrintReport_C05R05)
QV_REPORT_MEMBER("PrintReport_C05R08", PrintReport_C05R08)
QV_REPORT_MEMBER("PrintReport_C05R09", PrintReport_C05R09)

} // namespace QvInformes::planning
