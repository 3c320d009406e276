// The audit events report C08R05 of CReportC08: the enabled events of the
// audits the filter selects under region and audit headings, and a closing
// block for remarks and signatures filled in by hand.
#include "planning/PlanningQueries.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportFrame.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::planning {
namespace {

bool PrintReport_C08R05(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r;
        r.code = QStringLiteral("C08R05");
        r.filter = FilterStyle::Whole;
        r.firstQuery = [](ReportFrame &f) { return queries::auditEvents(f.report.ReportFilter); };
        // The tag names the state of the first row's audit.
        r.tag = FooterTag::State;
        r.entityField = false;
        r.auditField = false;
        // Lines, logo and title keep their design width; only the page
        // numbers move to the right margin.
        r.hasLine01 = false;
        r.stretched = {};
        r.body = [](ReportFrame &f) {
            f.setProperty(QStringLiteral("DQVT"), QStringLiteral("Recordset"), qv::ObjectPtr(f.report.mRecordset1));
            f.bindColumns({{"GRPRegionIdH", "Region"}, {"GRPRegionIdF", "Region"}, {"GRPAuditoriaIdH", "AuditoriaId"},
                           {"GRPAuditoriaIdF", "AuditoriaId"}, {"FRegion", "Region"}, {"FAuditoriaId", "AuditoriaId"},
                           {"FAuditoriaNumero", "AuditoriaNumero"}, {"FAuditoria", "Auditoria"}, {"FEventoId", "EventoId"},
                           {"FEvento", "Evento"}, {"FComentarios", "Comentarios"}, {"FFechaReal", "FechaReal"},
                           {"FCumplido", "Cumplido"}, {"FUsuario", "Usuario"}});
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C08R05", PrintReport_C08R05)

} // namespace QvInformes::planning
