// The rating-model sheets C05R03 and C05R04 of CReportC05: the model's
// block, and with C05R04 every task of the model with the formulas of its
// cycle, process, objective and task, as stored.
#include "planning/RatingQueries.h"
#include "planning/RatingSupport.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::planning {
namespace {

// Reads nothing but the header row, so it needs no detail rows: it is the whole body of C05R03 and
// the first step of the C05R04 body.
void modelBlock(ReportFrame &f)
{
    setText(f, "FModelo", idAndName(f, "ModeloId", "Modelo"));
    setText(f, "FTipoMetodoId", f.header(QStringLiteral("TipoMetodo")).toText());
    setText(f, "FPlanId", idAndName(f, "PlanId", "Plan"));
    setText(f, "FEjercicioId", f.header(QStringLiteral("EjercicioId")).toText());
    setText(f, "FTipoAuditoriaId", idAndName(f, "TipoAuditoriaId", "TipoAuditoria"));
    setText(f, "FFormula", f.header(QStringLiteral("Formula")).toText());
    setText(f, "FDescripcion", f.header(QStringLiteral("Descripcion")).toText());
}

// Starts from ratingRow and sets what both sheets share. The row is returned by value, so C05R04
// can replace the body of its copy without touching C05R03.
ReportRow sheetRow(const QString &code)
{
    ReportRow row = ratingRow(code);
    row.firstQuery = [](ReportFrame &f) { return queries::modelHeader(f.report.ReportFilter); };
    row.logoColumn = QStringLiteral("Logo");
    row.auditField = false;
    row.body = modelBlock;
    return row;
}

bool PrintReport_C05R03(CReportCategory &report)
{
    // Built on the first call and reused by later ones, so the row must hold nothing that belongs
    // to one report; its functions get that from the ReportFrame they are passed.
    static const ReportRow row = sheetRow(QStringLiteral("C05R03"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C05R04(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r = sheetRow(QStringLiteral("C05R04"));
        // This replaces the body set by sheetRow, so modelBlock has to be called here or the
        // model's own fields would stay unfilled.
        r.body = [](ReportFrame &f) {
            modelBlock(f);
            // The model id comes from the header row, which ties the formulas to the same model
            // the block above shows.
            f.bindDetail(queries::modelFormulas(f.header(QStringLiteral("ModeloId")).toInt()));
            f.bindColumns({{"FTareaId", "TareaId"}, {"FTarea", "Tarea"}, {"FFormulaTarea", "FormulaTarea"},
                           {"FObjetivoId", "ObjetivoId"}, {"FObjetivo", "Objetivo"}, {"FFormulaObjetivo", "FormulaObjetivo"},
                           {"FProcesoId", "ProcesoId"}, {"FProceso", "Proceso"}, {"FFormulaProceso", "FormulaProceso"},
                           {"FCicloId", "CicloId"}, {"FCiclo", "Ciclo"}, {"FFormulaCiclo", "FormulaCiclo"},
                           {"GObjetivoH", "ObjetivoId"}, {"GProcesoH", "ProcesoId"}, {"GCicloH", "CicloId"}});
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C05R03", PrintReport_C05R03)
QV_REPORT_MEMBER("PrintReport_C05R04", PrintReport_C05R04)

} // namespace QvInformes::planning
