// The internal audit report of CReportC04: C04R36 with the audit's
// observations of the synthetic risks, numbered by the layout's code,
// C04R37 with the fixed "no findings" result. Both print the objective,
// the scope with the audit's end date, the considerations and the units
// that receive a copy.
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditQueries.h"
#include "audit/AuditReportSupport.h"
#include "audit/SyntheticQueries.h"
#include "audit/SyntheticTexts.h"

#include "runtime/ReportMembers.h"
#include "runtime/ReportSettings.h"

namespace QvInformes::audit {
namespace {

// Fills two variants of one audit report, which differ in whether a detail of observations follows
// the header texts. Each entry point builds a ReportRow holding the query, title, line list and
// body function, and runs it through a ReportFrame. The body with findings first runs the body
// without them, then binds the detail, so a change to the shared header part reaches both reports.
// The audit id and the header columns are read from the frame the body receives.
qv::Variant header(ReportFrame &f, const char *column) { return f.header(QLatin1String(column)); }

// The steps are separate tolerant calls, each with its own label, and the last one depends on a
// control filled by the loop before it.
void headerBlock(ReportFrame &f)
{
    f.tolerant([&] { setText(f, QStringLiteral("FFechaAuditoria"), synthetic::reportDateLine(header(f, "FechaRealFin"))); },
               "report date");
    // The stored texts as they are: a document prints formatted, plain text as it is.
    f.tolerant([&] { setText(f, QStringLiteral("FObjetivoAuditoria"), objectiveText(f)); }, "objective");
    for (const auto &[control, column] : {std::pair{"FAlcanceAuditoria", "AlcanceAuditoria"},
                                          std::pair{"FCosideracionAuditoria", "CosideracionAuditoria"}})
        f.tolerant([&] { setText(f, QLatin1String(control), textOf(header(f, column))); }, "header text");
    f.tolerant([&] {
        // Reads the control back, so this must follow the loop that sets it. A text of up to three
        // characters hides both the label and the field; one of four characters leaves them
        // visible.
        if (f.property(QStringLiteral("FCosideracionAuditoria"), QStringLiteral("Text")).toText().size() <= 3) {
            f.setProperty(QStringLiteral("lblCosideracionAuditoria"), QStringLiteral("Visible"), false);
            f.setProperty(QStringLiteral("FCosideracionAuditoria"), QStringLiteral("Visible"), false);
        }
    }, "considerations");
}

// The unqualified name is this function; the qualified ones are the query for the audit's id and
// the formatter that turns its Gerencia values into one text.
void copyList(ReportFrame &f, const QString &id)
{
    setText(f, QStringLiteral("FAuditados"),
            synthetic::copyList(columnValues(f, queries::copyList(id), QStringLiteral("Gerencia"))));
}

void withoutFindings(ReportFrame &f)
{
    headerBlock(f);
    copyList(f, auditoriaId(f));
}

void withFindings(ReportFrame &f)
{
    withoutFindings(f);
    // The setting is read on each run, not stored in the static row, so a changed risk list
    // applies to the next report. Without a usable list there is no condition for the detail
    // query, and the run ends in NoData before a detail is bound.
    const std::optional<QString> inList = queries::riskInList(Settings().mRiesgoSintetico);
    if (!inList)
        throw NoData(QStringLiteral("the synthetic risk list \"%1\" names no risk").arg(Settings().mRiesgoSintetico));
    f.bindDetail(queries::internalAuditObservations(auditoriaId(f), *inList));
    // CicloId and ProcesoId each feed two controls, the H and the F one, so both ends of a group
    // carry the same key.
    bindColumns(f, {{"GRPCicloIdH", "CicloId"}, {"GRPCicloIdF", "CicloId"},
                    {"GRPProcesoIdH", "ProcesoId"}, {"GRPProcesoIdF", "ProcesoId"},
                    {"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FRiesgo", "Riesgo"},
                    {"FObservacion", "Observacion"}, {"FObservacionDescripcion", "ObservacionDescripcion"},
                    {"FConsecuencia", "Consecuencia"}, {"FRecomendacion", "Recomendacion"},
                    {"FGerencia", "Gerencia"}, {"FComentarioAuditado", "ComentarioAuditado"},
                    {"FCorreccionEstimada", "CorreccionEstimada"}, {"FCorreccionReal", "CorreccionReal"}});
}

ReportRow findingsRow(const QString &code)
{
    // Any code other than C04R36 gets the variant without findings, which also leaves Line03 out
    // of the full-width lines.
    const bool findings = code == QLatin1String("C04R36");
    ReportRow row;
    row.code = code;
    row.headerQuery = queries::headerWithBranch();
    row.title = synthetic::TituloAuditoriaInterna;
    row.stretched = {QStringLiteral("ILogo"), QStringLiteral("lblTitulo"), QStringLiteral("FAuditoria")};
    row.fullWidthLines = findings ? QStringList{QStringLiteral("Line02"), QStringLiteral("Line03"), QStringLiteral("Line04")}
                                  : QStringList{QStringLiteral("Line02"), QStringLiteral("Line04")};
    row.body = findings ? withFindings : withoutFindings;
    return row;
}

bool PrintReport_C04R36(CReportCategory &report)
{
    // Built on the first call and shared by later ones, so nothing that belongs to a single run
    // may be kept in it.
    static const ReportRow row = findingsRow(QStringLiteral("C04R36"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R37(CReportCategory &report)
{
    static const ReportRow row = findingsRow(QStringLiteral("C04R37"));
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C04R36", PrintReport_C04R36)
QV_REPORT_MEMBER("PrintReport_C04R37", PrintReport_C04R37)

} // namespace QvInformes::audit
