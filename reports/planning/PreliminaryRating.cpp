// The preliminary rating C05R07 of CReportC05: each process of the audit
// rated straight from its observations and the model's weights, the
// weighted total and its score band.
#include "planning/PreliminaryTotal.h"
#include "planning/RatingFormula.h"
#include "planning/RatingQueries.h"
#include "planning/RatingSupport.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::planning {
namespace {

// Runs in a fixed order: the detail rows give the total, the total picks the band, and only then
// are the rows bound for printing.
void preliminaryBody(ReportFrame &f)
{
    todayInto(f, "FFecha");
    setText(f, "FAuditoriaNumero", f.header(QStringLiteral("AuditoriaNumero")).toText());

    // Kept in the report's mRecordset2, since the total and the printed detail both use these
    // rows; the reference below is another name for that member.
    f.report.mRecordset2 = f.requireRows(queries::preliminaryDetail(f.report.ReportFilter));
    const qv::data::RecordsetPtr &rows = f.report.mRecordset2;
    QList<PreliminaryRow> values;
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext())
        values << PreliminaryRow{rows->value(QStringLiteral("CalificacionProceso")), rows->value(QStringLiteral("PCTCiclo")),
                                 rows->value(QStringLiteral("TPCTCiclo"))};
    // Throws when a row has a missing value or a zero cycle weight, before a band is looked up or
    // a column bound.
    const double total = preliminaryTotal(values);

    // The bands of the model the first audit is rated with.
    const QString model = queries::auditModel(ReportFrame::quoted(f.header(QStringLiteral("AuditoriaId")).toText()));
    // The lookup gets the unrounded total; only the printed field is cut to two decimals. If no
    // recordset comes back, FPuntaje is left as it was and the report goes on.
    f.report.mRecordset3 = f.rowsOrFailure(queries::band(total, model));
    if (f.report.mRecordset3) {
        f.report.mRecordset3->moveFirst();
        setText(f, "FPuntaje", f.report.mRecordset3->value(QStringLiteral("Puntaje")).toText());
    }
    setText(f, "FCalificacionAjustada", twoDecimals(total));

    // The loop above left the recordset past its last row, so it is moved back before the layout
    // gets it.
    rows->moveFirst();
    f.setProperty(QStringLiteral("DQVT"), QStringLiteral("Recordset"), qv::ObjectPtr(rows));
    f.bindColumns({{"FCicloId", "CicloId"}, {"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FImpacto_C", "PCTCiclo"},
                   {"FImpacto_P", "Formula"}, {"FCalificacionAjustada_P", "CalificacionProceso"}, {"GRPProcesoH", "CicloId"}});
    setFormat(f,
              {QStringLiteral("FCalificacionAjustada_C"), QStringLiteral("FCalificacionAjustada_P"), QStringLiteral("FImpacto_C"),
               QStringLiteral("FImpacto_P")},
              QStringLiteral("#0.00"));
}

bool PrintReport_C05R07(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r = ratingRow(QStringLiteral("C05R07"));
        // Replaces the first query of ratingRow; the header columns read in preliminaryBody come
        // from this one.
        r.firstQuery = [](ReportFrame &f) { return queries::preliminaryHeader(f.report.ReportFilter); };
        r.entityField = false;
        r.body = preliminaryBody;
        return r;
    }();
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C05R07", PrintReport_C05R07)

} // namespace QvInformes::planning
