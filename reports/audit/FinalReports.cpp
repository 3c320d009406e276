// The final audit report ("INFORME DEFINITIVO") of CReportC04: C04R38 with
// the branch-manager block, C04R39 (also asked for as C04R40) with the
// audit's reference line. The letter head, the objective with its
// placeholders filled and the conclusion, then three chapters printed by
// sub-reports: observations, pending observations, tasks performed.
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditReportSupport.h"
#include "audit/FinalQueries.h"

#include "runtime/CReportC04.h"
#include "runtime/CReportCategory.h"
#include "runtime/MFunctions.h"
#include "runtime/ReportEngine.h"
#include "runtime/ReportMembers.h"
#include "runtime/ReportSettings.h"

namespace QvInformes::audit {
namespace {

struct Chapter
{
    const char *layout;
    const char *control;
    QList<std::pair<const char *, const char *>> fields;
};

struct FinalVariant
{
    bool managerBlock; // C04R38: "Encargado de Sucursal" and the auditor's comments
    Chapter observations, pending, tasks;
};

const FinalVariant &variantOf(const QString &code)
{
    static const FinalVariant r38{
        true,
        {"RC04R38SR01", "SRC04R38SR01",
         {{"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FObservacion", "Observacion"}, {"FDescripcion", "Descripcion"},
          {"FComentarioAuditor", "ComentarioAuditor"}}},
        {"RC04R38SR02", "SRC04R38SR02",
         {{"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FObservacion", "Observacion"},
          {"FComentarioAuditor", "ComentarioAuditor"}}},
        {"RC04R38SR03", "SRC04R38SR03",
         {{"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FTarea", "Tarea"}, {"FTareaDescripcion", "Descripcion"}}}};
    static const FinalVariant r39{
        false,
        {"RC04R39SR01A", "SRC04R39SR01A",
         {{"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FObservacion", "Observacion"}, {"FDescripcion", "Descripcion"}}},
        {"RC04R39SR01B", "SRC04R39SR01B", {{"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FObservacion", "Observacion"}}},
        {"RC04R39SR01C", "SRC04R39SR01C", {{"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FTarea", "Tarea"}}}};
    return code == QLatin1String("C04R38") ? r38 : r39;
}

CReportC04 &c04(CReportCategory &report)
{
    auto *r = dynamic_cast<CReportC04 *>(&report);
    if (!r)
        throw std::runtime_error("the final audit report runs on CReportC04 only");
    return *r;
}

// A sub-report layout bound to its rows and attached to its control. A
// column the rows lack (the comment of the one-row pending chapter) leaves
// its field unbound rather than failing the report.
void attach(ReportFrame &f, const Chapter &chapter, const qv::data::RecordsetPtr &rows)
{
    CReportC04 &report = c04(f.report);
    report.mSubReport = CreateLayout(QString::fromLatin1(chapter.layout));
    const qv::ObjectPtr sub = report.mSubReport;
    const auto set = [&](const QString &name, const QString &property, const qv::Variant &value) {
        sub->get(name).toObject()->set(property, value);
    };
    set(QStringLiteral("DQVT"), QStringLiteral("Recordset"), qv::ObjectPtr(rows));
    for (const char *s : {"GRPCicloIdH", "GRPCicloIdF"})
        set(QLatin1String(s), QStringLiteral("DataField"), QStringLiteral("CicloId"));
    for (const char *s : {"GRPProcesoIdH", "GRPProcesoIdF"})
        set(QLatin1String(s), QStringLiteral("DataField"), QStringLiteral("ProcesoId"));
    for (const auto &[field, column] : chapter.fields)
        if (rows->fieldIndex(QLatin1String(column)) >= 0)
            set(QLatin1String(field), QStringLiteral("DataField"), QString(QLatin1String(column)));
    f.setProperty(QLatin1String(chapter.control), QStringLiteral("object"), report.mSubReport);
}

void chapters(ReportFrame &f, const FinalVariant &v, const QString &auditoriaId)
{
    CReportCategory &report = f.report;
    // Observations: left out when none fall in the synthetic risk list (a
    // list missing or malformed in the settings selects none).
    report.mRecordset2 = f.rowsOrFailure(finalq::observations(auditoriaId, Settings().mRiesgoSintetico));
    if (report.mRecordset2)
        attach(f, v.observations, report.mRecordset2);
    else
        c04(report).mSubReport = CreateLayout(QString::fromLatin1(v.observations.layout));

    // Pending observations: no rule tells which observations are still
    // pending, so the chapter prints its one-row statement.
    report.mRecordset2 = f.requireRows(finalq::pendingFallback());
    attach(f, v.pending, report.mRecordset2);

    report.mRecordset2 = f.rowsOrFailure(finalq::tasks(auditoriaId));
    if (report.mRecordset2)
        attach(f, v.tasks, report.mRecordset2);
    else
        c04(report).mSubReport = CreateLayout(QString::fromLatin1(v.tasks.layout));
}

void finalBody(ReportFrame &f)
{
    CReportCategory &report = f.report;
    const FinalVariant &v = variantOf(f.row.code);
    const auto h = [&](const char *column) { return f.header(QLatin1String(column)); };

    // The placeholders' columns must hold values; an empty date (1900-01-01)
    // fills its places with nothing. Other missing names or texts read as
    // empty: an audit whose conclusion is not written yet still gets its report.
    for (const char *column : {"FechaRealIni", "FechaRealFin", "Sucursal", "Entidad"})
        if (h(column).isNull())
            throw NoData(QStringLiteral("the audit's %1 is Null").arg(QLatin1String(column)));
    const QList<Placeholder> placeholders = headerPlaceholders(f);
    c04(report).mWorkingValues.clear();
    for (const Placeholder &p : placeholders)
        c04(report).mWorkingValues.insert(p.name, p.value);
    const QString auditoriaId = textOf(h("AuditoriaId"));

    f.createLayout();
    f.logo();

    QString auditado, funcion;
    report.mRecordset2 = f.rowsOrFailure(finalq::addressee(auditoriaId));
    if (report.mRecordset2) {
        report.mRecordset2->moveFirst();
        auditado = textOf(report.mRecordset2->value(QStringLiteral("Auditado")));
        funcion = textOf(report.mRecordset2->value(QStringLiteral("Funcion")));
    }

    const QString text = QStringLiteral("Text");
    f.setProperty(QStringLiteral("FEntidad"), text, textOf(h("Entidad")));
    f.setProperty(QStringLiteral("FAuditoria"), text, textOf(h("Auditoria")));
    f.setProperty(QStringLiteral("FFecha"), text, f.reportDate);
    f.setProperty(QStringLiteral("FAuditadoTitulo"), text, auditado);
    f.setProperty(QStringLiteral("FAuditadoFuncion"), text, funcion);
    if (!v.managerBlock)
        f.setProperty(QStringLiteral("FAuditoriaREF"), text, textOf(h("Auditoria")));
    f.setProperty(QStringLiteral("FObjetivoAuditoria"), text,
                  fillPlaceholders(textOf(h("ObjetivoAuditoria")), placeholders));
    if (v.managerBlock)
        f.setProperty(QStringLiteral("FAuditado"), text, auditado);
    f.setProperty(QStringLiteral("FComentarioAuditoria"), text, textOf(h("ComentarioAuditoria")));

    chapters(f, v, auditoriaId);
}

ReportRow finalRow(const QString &code)
{
    ReportRow row;
    row.code = code;
    row.dateClause = DateClause::Guarded;
    row.headerQuery = finalq::finalHeader(QString());
    row.entityField = false;
    row.auditField = false;
    row.hasLine01 = false;
    row.stretched = {QStringLiteral("ILogo")};
    row.tolerantLayoutSteps = true; // footer, paper and fitting skip what fails
    return row;
}

bool runFinal(CReportCategory &report, const ReportRow &row)
{
    ReportFrame f(report, row);
    return f.guarded([&] {
        f.takeFilter();
        f.firstQuery();
        finalBody(f);
        f.footerText();
        f.paper();
        f.flags();
        f.output();
        f.releaseLayout();
    });
}

bool PrintReport_C04R38(CReportCategory &report)
{
    static const ReportRow row = finalRow(QStringLiteral("C04R38"));
    return runFinal(report, row);
}

// Also the member of C04R40: the same report, tag and files.
bool PrintReport_C04R39(CReportCategory &report)
{
    static const ReportRow row = finalRow(QStringLiteral("C04R39"));
    return runFinal(report, row);
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C04R38", PrintReport_C04R38)
QV_REPORT_MEMBER("PrintReport_C04R39", PrintReport_C04R39)

} // namespace QvInformes::audit
