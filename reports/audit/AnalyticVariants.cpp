// The analytic report variants of CReportC04 that print one report of the
// whole audit: the preliminary report C04R21 (with its notice), C04R22
// (room for the answer under every row), the memo C04R23 (open and
// corrected observations of the memo risks, by auditee) and C04R24 (the
// regularised observations of every risk, by management unit, with the
// auditee's answer).
#include "audit/AnalyticSteps.h"
#include "audit/AuditQueries.h"
#include "audit/AuditReportSupport.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"
#include "runtime/ReportSettings.h"

namespace QvInformes::audit {
namespace {

// Prints four audit reports with one body driven by a table. Each print function builds its
// ReportRow from the table once and runs a ReportFrame with it; the row's code then leads the body
// back to the same table entry. The body fills the delivery texts where wanted, resolves the risk
// list, composes the query, and binds the rows with the groups that suit the selection. Fitting
// goes by the same code, so table, bindings and analyticShape have to agree for each report.
struct AnalyticVariant
{
    const char *code;
    const char *title;
    queries::AnalyticSelection selection;
    const char *firstKey;
    // Matches deliveryBox in analyticShape: false for C04R21 and C04R22, true for C04R23 and
    // C04R24.
    bool delivery;
};

const AnalyticVariant Variants[] = {
    {"C04R21", "Informe Analítico Preliminar Nro.: ", queries::AnalyticSelection::Open, "AuditoriaId", false},
    {"C04R22", "Informe Analítico Nro.: ", queries::AnalyticSelection::Open, "AuditoriaId", false},
    {"C04R23", "Informe Analítico Memo Nro.: ", queries::AnalyticSelection::Memo, "AuditadoId", true},
    {"C04R24", "Informe Analítico de Obs. Regularizadas Nro.: ", queries::AnalyticSelection::Regularised, "GerenciaId",
     true},
};

// Compares the code exactly, case included. The reference points into the static table, so callers
// may keep it; a code without an entry throws rather than printing with another variant's
// settings.
const AnalyticVariant &variantOf(const QString &code)
{
    for (const AnalyticVariant &v : Variants)
        if (code == QLatin1String(v.code))
            return v;
    throw std::logic_error("no analytic variant " + code.toStdString());
}

void variantBody(ReportFrame &f)
{
    const AnalyticVariant &v = variantOf(f.row.code);
    const QString id = auditoriaId(f);
    if (v.delivery)
        deliveryBox(f, id);

    QString inList;
    // Regularised observations are taken whatever their risk, so inList stays empty for them.
    if (v.selection != queries::AnalyticSelection::Regularised) {
        // Read from the settings in each run and not stored in the static row, so a changed risk
        // list counts at the next print.
        const QString &setting = v.selection == queries::AnalyticSelection::Memo ? Settings().mRiesgoMemo
                                                                                 : Settings().mRiesgoAnalitico;
        const std::optional<QString> list = queries::riskInList(setting);
        // No risk chosen selects no observation; no broken query is sent.
        if (!list)
            throw NoRows(QStringLiteral("the risk list \"%1\" names no risk").arg(setting));
        inList = *list;
    }
    const QString sql = queries::analyticWrapped(queries::analyticInner(v.selection, inList), id,
                                                 QLatin1String(v.firstKey));
    const qv::data::RecordsetPtr rows = f.requireRows(sql);

    AnalyticBinding binding;
    // Open breaks on all six keys. Memo leaves out GerenciaId and Regularised leaves out
    // AuditadoId; the last key each of them keeps is its firstKey in the table.
    switch (v.selection) {
    case queries::AnalyticSelection::Open: binding.groups = AllAnalyticGroups; break;
    case queries::AnalyticSelection::Memo:
        binding.groups = {QStringLiteral("CicloId"), QStringLiteral("ProcesoId"), QStringLiteral("ObjetivoId"),
                          QStringLiteral("TareaId"), QStringLiteral("AuditadoId")};
        break;
    case queries::AnalyticSelection::Regularised:
        binding.groups = {QStringLiteral("CicloId"), QStringLiteral("ProcesoId"), QStringLiteral("ObjetivoId"),
                          QStringLiteral("TareaId"), QStringLiteral("GerenciaId")};
        binding.descriptionColumn = QStringLiteral("Descripcion");
        // Goes with the sixth column that analyticShape gives C04R24.
        binding.answer = true;
        break;
    }
    bindAnalytic(f, rows, binding);
}

ReportRow variantRow(const char *code)
{
    const AnalyticVariant &v = variantOf(QLatin1String(code));
    ReportRow row;
    row.code = QLatin1String(v.code);
    row.dateClause = DateClause::Guarded;
    row.title = QString::fromUtf8(v.title);
    row.stretched = {};
    row.body = variantBody;
    // Captures nothing and takes the code from the frame's row, so one function serves all four
    // variants.
    row.fit = [](ReportFrame &f) { fitAnalytic(f, f.row.code); };
    return row;
}

bool PrintReport_C04R21(CReportCategory &report)
{
    // Built at the first call and kept until the program ends, so the row outlives each frame that
    // runs with it.
    static const ReportRow row = variantRow("C04R21");
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R22(CReportCategory &report)
{
    static const ReportRow row = variantRow("C04R22");
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R23(CReportCategory &report)
{
    static const ReportRow row = variantRow("C04R23");
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R24(CReportCategory &report)
{
    static const ReportRow row = variantRow("C04R24");
    return ReportFrame(report, row).run();
}

} // namespace

// The print functions have internal linkage, so other source files can't call them by symbol; each
// registered name has to stay paired with its own function.
QV_REPORT_MEMBER("PrintReport_C04R21", PrintReport_C04R21)
QV_REPORT_MEMBER("PrintReport_C04R22", PrintReport_C04R22)
QV_REPORT_MEMBER("PrintReport_C04R23", PrintReport_C04R23)
QV_REPORT_MEMBER("PrintReport_C04R24", PrintReport_C04R24)

} // namespace QvInformes::audit
