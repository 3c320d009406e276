// The synthetic report of CReportC04: C04R31 with its observations and the
// recommendations sub-report, C04R34 with the report body kept for the
// audit, C04R35 with the header texts alone. The layouts' code turns the
// header texts carried in hidden fields into rich text.
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditQueries.h"
#include "audit/AuditReportSupport.h"
#include "audit/SyntheticQueries.h"
#include "audit/SyntheticTexts.h"

#include "runtime/CReportC04.h"
#include "runtime/ReportEngine.h"
#include "runtime/ReportMembers.h"
#include "runtime/ReportSettings.h"

namespace QvInformes::audit {
namespace {

QString header(ReportFrame &f, const char *column) { return textOf(f.header(QLatin1String(column))); }

// Each statement on its own: a value that cannot be set leaves its control as designed.
void headerTexts(ReportFrame &f)
{
    // With 2010-03-01 and 2010-03-15 in the header row the field reads "Fecha de Estudio :
    // 01/03/2010 al 15/03/2010"; a missing date leaves its side blank.
    f.tolerant([&] {
        setText(f, QStringLiteral("FFechaAuditoria"),
                synthetic::studyPeriod(f.header(QStringLiteral("FechaRealIni")), f.header(QStringLiteral("FechaRealFin"))));
    }, "study period");
    f.tolerant([&] { setText(f, QStringLiteral("FObjetivoAuditoria"), objectiveText(f)); }, "objective");
    // Each text has its own step, so a failure in one still lets the next be set. The names must
    // match layout and query letter for letter, "Cosideracion" included.
    for (const auto &[carrier, column] : {std::pair{"FAlcanceAuditoria", "AlcanceAuditoria"},
                                          std::pair{"FCosideracionAuditoria", "CosideracionAuditoria"},
                                          std::pair{"FComentarioAuditoria", "ComentarioAuditoria"}})
        f.tolerant([&] { setText(f, QLatin1String(carrier), header(f, column)); }, "header text");
}

// Asks riskInList for the list that goes into both queries of C04R31. A setting that yields none
// throws NoData, so neither query is built.
QString syntheticRisks()
{
    const std::optional<QString> inList = queries::riskInList(Settings().mRiesgoSintetico);
    if (!inList)
        throw NoData(QStringLiteral("the synthetic risk list \"%1\" names no risk").arg(Settings().mRiesgoSintetico));
    return *inList;
}

// The recommendations print once, in the report footer; an audit whose
// query finds nothing prints without them, and a failed query is a failure.
void recommendations(ReportFrame &f, const QString &id, const QString &inList)
{
    // The sub-report and the third recordset are reached through CReportC04; the reference cast
    // throws std::bad_cast for a report of another class.
    auto &report = dynamic_cast<CReportC04 &>(f.report);
    report.mSubReport = CreateLayout(QStringLiteral("RC04R31SR01"));
    report.mRecordset3 = f.rowsOrFailure(queries::syntheticRecommendations(id, inList));
    // Without rows the created layout stays in mSubReport but is not attached to the main layout's
    // control.
    if (!report.mRecordset3)
        return;
    const qv::ObjectPtr &sub = report.mSubReport;
    sub->get(QStringLiteral("DQVT")).toObject()->set(QStringLiteral("Recordset"), qv::ObjectPtr(report.mRecordset3));
    // Some of these names also occur in the main layout, so the columns are set through sub and
    // not through the frame. A group's header and footer take the same column and so change on the
    // same value.
    for (const auto &[name, column] : {std::pair{"GRPCicloIdH", "CicloId"}, std::pair{"GRPCicloIdF", "CicloId"},
                                       std::pair{"GRPProcesoIdH", "ProcesoId"}, std::pair{"GRPProcesoIdF", "ProcesoId"},
                                       std::pair{"FCiclo", "Ciclo"}, std::pair{"FProceso", "Proceso"},
                                       std::pair{"FRecomendacion", "Recomendacion"}})
        sub->get(QLatin1String(name)).toObject()->set(QStringLiteral("DataField"), QString(QLatin1String(column)));
    f.setProperty(QStringLiteral("RC04R31SR01"), QStringLiteral("object"), sub);
}

void syntheticBody(ReportFrame &f)
{
    headerTexts(f);
    // The header texts are tolerant, the steps from here on are not wrapped: an exception leaves
    // the body. The same id and inList go to both queries, so observations and recommendations
    // cover one audit and one set of risks.
    const QString id = auditoriaId(f);
    const QString inList = syntheticRisks();
    f.bindDetail(queries::syntheticObservations(id, inList));
    bindColumns(f, {{"GRPCicloIdH", "CicloId"}, {"GRPCicloIdF", "CicloId"},
                    {"GRPProcesoIdH", "ProcesoId"}, {"GRPProcesoIdF", "ProcesoId"},
                    {"FCiclo", "Ciclo"}, {"FProceso", "Proceso"},
                    {"FObservacionDescripcion", "ObservacionDescripcion"}, {"FComentarioAuditor", "ComentarioAuditor"},
                    {"FConsecuencia", "Consecuencia"}, {"FComentarioAuditado", "ComentarioAuditado"}});
    recommendations(f, id, inList);
}

void bodyWithReport(ReportFrame &f)
{
    headerTexts(f);
    f.tolerant([&] {
        // The length limit is raised before the text goes in. Both statements share one step, so
        // when MaxLength cannot be set the text is not set either.
        f.setProperty(QStringLiteral("FCuerpo"), QStringLiteral("MaxLength"), 500000);
        f.setProperty(QStringLiteral("FCuerpo"), QStringLiteral("TextRTF"), header(f, "Cuerpo"));
    }, "report body");
}

ReportRow syntheticRow(const QString &code)
{
    ReportRow row;
    row.code = code;
    row.title = synthetic::TituloSintetico;
    // This branch returns early, so C04R31 keeps ReportRow's defaults for the date clause and the
    // footer label.
    if (code == QLatin1String("C04R31")) {
        row.headerQuery = queries::headerWithBranch();
        row.stretched = {QStringLiteral("ILogo"), QStringLiteral("lblTitulo"), QStringLiteral("lblTitulo3"),
                         QStringLiteral("FAuditoria"), QStringLiteral("FObservacionDescripcion"),
                         QStringLiteral("FComentarioAuditado")};
        row.fullWidthLines = {QStringLiteral("Line02"), QStringLiteral("Line03"), QStringLiteral("Line04")};
        row.body = syntheticBody;
        return row;
    }
    // A code other than C04R31 and C04R34 is treated as C04R35. One flag picks query and body
    // together because bodyWithReport reads the Cuerpo column from the header row.
    const bool withReport = code == QLatin1String("C04R34");
    row.headerQuery = withReport ? queries::headerWithBody() : queries::headerLeftJoined();
    row.dateClause = DateClause::Tolerant;
    row.footerLabel = QStringLiteral("LPie");
    row.stretched = {QStringLiteral("ILogo"), QStringLiteral("lblTitulo"), QStringLiteral("FAuditoria")};
    row.fullWidthLines = {QStringLiteral("Line02"), QStringLiteral("Line05")};
    row.body = withReport ? bodyWithReport : headerTexts;
    return row;
}

bool PrintReport_C04R31(CReportCategory &report)
{
    // Built on the first request and reused by later ones, so the row must hold nothing that
    // belongs to a single request.
    static const ReportRow row = syntheticRow(QStringLiteral("C04R31"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R34(CReportCategory &report)
{
    static const ReportRow row = syntheticRow(QStringLiteral("C04R34"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R35(CReportCategory &report)
{
    static const ReportRow row = syntheticRow(QStringLiteral("C04R35"));
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C04R31", PrintReport_C04R31)
QV_REPORT_MEMBER("PrintReport_C04R34", PrintReport_C04R34)
QV_REPORT_MEMBER("PrintReport_C04R35", PrintReport_C04R35)

} // namespace QvInformes::audit
