// The reports across audits of CReportC09: the audits with their task scope
// (C09R01), the analytic report of every audit the filter selects (C09R02)
// and the management summary of the closed audits (C09R04).
#include "planning/PlanningQueries.h"
#include "planning/TaskScope.h"

#include "audit/AuditQueries.h"
#include "audit/AuditReportSupport.h"
#include "audit/LayoutBoxes.h"
#include "data/ClientRecordset.h"
#include "runtime/CReportCategory.h"
#include "runtime/ReportFrame.h"
#include "runtime/ReportMembers.h"
#include "runtime/ReportSettings.h"

namespace QvInformes::planning {
namespace {

// Walks the recordset from its first record to the end and leaves the cursor there. Each record
// becomes one TaskScopeRow, filled by position, so the order of the values must follow the
// struct's member order. CicloId, ProcesoId and Alcance keep their raw value, while the other
// columns are turned into text. A recordset already at its end gives an empty list.
QList<TaskScopeRow> taskRows(const qv::data::RecordsetPtr &rs)
{
    QList<TaskScopeRow> rows;
    // Holds the recordset by reference and reads whichever record is current, so one lambda serves
    // every pass of the loop.
    const auto text = [&](const char *column) { return rs->value(QLatin1String(column)).toText(); };
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
        rows.append({text("AuditoriaId"), text("AuditoriaNumero"), text("Auditoria"), rs->value(QStringLiteral("CicloId")),
                     rs->value(QStringLiteral("ProcesoId")), text("Proceso"), text("Tarea"),
                     rs->value(QStringLiteral("Alcance"))});
    return rows;
}

// Builds a recordset in memory from the condensed audits so that the layout can bind to them like
// a query result. Its column names are the ones the body of C09R01 binds, so a rename has to be
// made in both places.
std::shared_ptr<qv::data::ClientRecordset> scopeRecordset(const QList<AuditScope> &audits)
{
    auto rs = std::make_shared<qv::data::ClientRecordset>();
    rs->appendField(QStringLiteral("AuditoriaNumero"), qv::data::adVarChar, 8);
    rs->appendField(QStringLiteral("Auditoria"), qv::data::adVarChar, 255);
    // The size is the largest signed 32-bit number, so the joined scope text gets no practical
    // limit of its own, unlike the two short columns above.
    rs->appendField(QStringLiteral("Alcance"), qv::data::adLongVarChar, 2147483647);
    rs->open();
    for (const AuditScope &a : audits) {
        rs->addNew();
        rs->setValue(QStringLiteral("AuditoriaNumero"), a.auditoriaNumero);
        rs->setValue(QStringLiteral("Auditoria"), a.auditoria);
        rs->setValue(QStringLiteral("Alcance"), a.alcance);
    }
    // Adding rows leaves the cursor on the last one; rewinding lets the reader start with the
    // first audit.
    rs->moveFirst();
    return rs;
}

bool PrintReport_C09R01(CReportCategory &report)
{
    // The row is built once, on the first call, and shared by later runs. Its lambdas therefore
    // capture nothing and take all run-dependent state from the frame they are given.
    static const ReportRow row = [] {
        ReportRow r;
        r.code = QStringLiteral("C09R01");
        r.filter = FilterStyle::Whole;
        // The first query also sets the caption of lblTitulo, so the layout has to exist by then.
        r.layoutBeforeQuery = true;
        r.firstQuery = [](ReportFrame &f) {
            f.setProperty(QStringLiteral("lblTitulo"), QStringLiteral("Caption"),
                          QStringLiteral("Detalle de Auditorias Realizadas Con Alcance de Tareas"));
            return queries::auditsWithTaskScope(f.report.ReportFilter);
        };
        r.tag = FooterTag::Dash;
        r.entityField = false;
        r.auditField = false;
        r.stretched = {QStringLiteral("ILogo"), QStringLiteral("lblTitulo"), QStringLiteral("FParametros"),
                       QStringLiteral("lblDetalle")};
        r.fullWidthLines = {QStringLiteral("Line02"), QStringLiteral("Line04"), QStringLiteral("Line07")};
        r.body = [](ReportFrame &f) {
            // The query's records pass through taskRows and condenseTaskScope into a new
            // recordset. DQVT gets that one, not mRecordset1, so FAlcance shows the condensed
            // scope and not the Alcance of a single task.
            const auto audits = scopeRecordset(condenseTaskScope(taskRows(f.report.mRecordset1)));
            f.setProperty(QStringLiteral("FParametros"), QStringLiteral("Text"), f.report.ReportParameter);
            f.setProperty(QStringLiteral("DQVT"), QStringLiteral("Recordset"), qv::ObjectPtr(audits));
            f.bindColumns({{"FAuditoriaNumero", "AuditoriaNumero"}, {"FAuditoria", "Auditoria"}, {"FAlcance", "Alcance"}});
        };
        // FAlcance is not in the stretched list but lblDetalle is, so the field copies the label's
        // width. This gives the wanted result only once the label has been stretched.
        r.fit = [](ReportFrame &f) {
            f.setProperty(QStringLiteral("FAlcance"), QStringLiteral("Width"),
                          f.property(QStringLiteral("lblDetalle"), QStringLiteral("Width")));
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

bool PrintReport_C09R02(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r;
        r.code = QStringLiteral("C09R02");
        r.filter = FilterStyle::Whole;
        r.layoutBeforeQuery = true;
        r.firstQuery = [](ReportFrame &f) {
            // The setting is read inside the lambda, at each run, so a changed choice of risks
            // takes effect although the row itself is built once. With no list, NoData ends the
            // report before the query is built, and the dereference below is never reached empty.
            const std::optional<QString> inList = audit::queries::riskInList(Settings().mRiesgoAnalitico);
            if (!inList)
                throw NoData(QStringLiteral("no analytic risk is chosen"));
            return queries::analyticAcrossAudits(f.report.ReportFilter, *inList);
        };
        r.tag = FooterTag::Dash;
        r.entityField = false;
        r.auditField = false;
        // Nothing is listed here because the fit step below works out the boxes itself.
        r.stretched = {};
        r.body = [](ReportFrame &f) {
            f.setProperty(QStringLiteral("DQVT"), QStringLiteral("Recordset"), qv::ObjectPtr(f.report.mRecordset1));
            for (const char *key : {"AuditoriaId", "CicloId", "ProcesoId", "ObjetivoId", "TareaId", "AuditadoId", "GerenciaId"}) {
                // AuditoriaId is the one key whose group has another name: it gives GRPMainH and
                // GRPMainF, while CicloId gives GRPCicloIdH and GRPCicloIdF. Comparing through
                // string_view tests the characters; two plain char pointers would be compared by
                // address.
                const QString group = QStringLiteral("GRP") + (key == std::string_view("AuditoriaId") ? QStringLiteral("Main")
                                                                                                    : QLatin1String(key));
                f.setProperty(group + QLatin1Char('H'), QStringLiteral("DataField"), QString(QLatin1String(key)));
                f.setProperty(group + QLatin1Char('F'), QStringLiteral("DataField"), QString(QLatin1String(key)));
            }
            // Field and column names mostly differ only by the leading F, but FObservacionNumero
            // shows ObservacionId.
            f.bindColumns({{"FAuditoriaId", "AuditoriaId"}, {"FAuditoriaNumero", "AuditoriaNumero"}, {"FEntidad", "Entidad"},
                           {"FAuditoria", "Auditoria"}, {"FCiclo", "Ciclo"}, {"FProceso", "Proceso"},
                           {"FObjetivo", "Objetivo"}, {"FTarea", "Tarea"}, {"FAlcanceTarea", "AlcanceTarea"},
                           {"FAuditado", "Auditado"}, {"FGerencia", "Gerencia"}, {"FObservacionNumero", "ObservacionId"},
                           {"FObservacionDescripcion", "ObservacionDescripcion"}, {"FRiesgo", "Riesgo"},
                           {"FConsecuencia", "Consecuencia"}, {"FRecomendacion", "Recomendacion"},
                           {"FAuditores", "Auditores"}, {"FFechaEntrega", "FechaEntrega"}});
            f.setProperty(QStringLiteral("FFechaEntrega"), QStringLiteral("OutputFormat"), QStringLiteral("dd/mm/yyyy"));
        };
        // The single-audit analytic report's fitting; the title is a field here.
        r.fit = [](ReportFrame &f) {
            qv::report::Layout &layout = audit::layoutOf(f);
            // Kept unchanged as the reference that applyBoxes receives next to the new boxes; the
            // stretching works on a copy.
            const audit::Boxes before = audit::boxesOf(layout);
            audit::Boxes work = before;
            // The title's box is lent to the name lblTitulo for the stretching, then copied back
            // to FTitulo.
            work.insert(QStringLiteral("lblTitulo"), work[QStringLiteral("FTitulo")]);
            audit::stretchAnalytic(work, f.layoutWidth(), false);
            work[QStringLiteral("FTitulo")] = work[QStringLiteral("lblTitulo")];
            audit::Boxes after;
            // Only names found in the layout at the start are carried over, so a borrowed
            // lblTitulo entry that the layout lacks never reaches applyBoxes.
            for (const QString &name : before.names())
                after.insert(name, work[name]);
            audit::applyBoxes(layout, before, after);
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

bool PrintReport_C09R04(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r;
        r.code = QStringLiteral("C09R04");
        r.filter = FilterStyle::Whole;
        // This query touches no control, so the row leaves layoutBeforeQuery at its default.
        r.firstQuery = [](ReportFrame &f) { return queries::managementSummary(f.report.ReportFilter); };
        r.footerLabel = QStringLiteral("LPie");
        r.tag = FooterTag::State;
        r.auditField = false;
        r.stretched = {QStringLiteral("ILogo"), QStringLiteral("lblTitulo"), QStringLiteral("FAuditoria")};
        r.fullWidthLines = {QStringLiteral("Line02"), QStringLiteral("Line05")};
        r.body = [](ReportFrame &f) {
            f.setProperty(QStringLiteral("DQVT"), QStringLiteral("Recordset"), qv::ObjectPtr(f.report.mRecordset1));
            // The group header and footer share AuditoriaId, so both follow the same audit. These
            // bindings run outside tolerant, unlike those below.
            f.bindColumns({{"GRPMainH", "AuditoriaId"}, {"GRPMainF", "AuditoriaId"}, {"FAuditoriaNumero", "AuditoriaNumero"},
                           {"FAuditoria", "Auditoria"}});
            // Each pair gets its own tolerant call, so a failed binding is confined to its field
            // and the loop goes on to the next. One bindColumns call for all four would tie them
            // together. Two names mislead: FFechaInforme takes FechaRealFin and FReferencia takes
            // TipoAuditoria.
            for (const auto &[field, column] : {std::pair{"FFechaInforme", "FechaRealFin"}, std::pair{"FSucursal", "Sucursal"},
                                                std::pair{"FReferencia", "TipoAuditoria"},
                                                std::pair{"FObservacionAuditoria", "ObservacionAuditoria"}})
                f.tolerant([&] { f.bindColumns({{field, column}}); }, "summary binding");
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

} // namespace

// The functions live in the unnamed namespace and cannot be called by name from other sources, so
// they are reached through these entries. Renaming a function means changing its entry too, while
// the string is the name it is registered under.
QV_REPORT_MEMBER("PrintReport_C09R01", PrintReport_C09R01)
QV_REPORT_MEMBER("PrintReport_C09R02", PrintReport_C09R02)
QV_REPORT_MEMBER("PrintReport_C09R04", PrintReport_C09R04)

} // namespace QvInformes::planning
