// Shared settings of the follow-up report members.
#include "followup/FollowUpFrame.h"

#include "runtime/CReportCategory.h"

namespace QvInformes::followup {

ReportRow followUpRow(const QString &code, int orientation)
{
    ReportRow row;
    row.code = code;
    row.filter = FilterStyle::Whole; // each member reads the filter in its query step
    row.fixedOrientation = orientation;
    // FEntidad has no column and the layouts keep their own title.
    row.entityField = false;
    row.auditField = false;
    row.hasLine01 = false;
    row.stretched.clear();
    row.tag = FooterTag::Dash;
    return row;
}

ReportRow positionalRow(const QString &code, int orientation)
{
    ReportRow row = followUpRow(code, orientation);
    row.filter = FilterStyle::Own;
    row.prepare = [](ReportFrame &f) {
        if (f.report.ReportFilter.isEmpty())
            throw NoData(QStringLiteral("el filtro del reporte no nombra ninguna entidad"));
        f.conditions = f.report.ReportFilter.split(QStringLiteral(" And "));
    };
    return row;
}

void showRows(ReportFrame &f, const QString &parameters)
{
    f.setProperty(QStringLiteral("DCADO"), QStringLiteral("Recordset"), qv::ObjectPtr(f.report.mRecordset1));
    f.setProperty(QStringLiteral("lblParameter"), QStringLiteral("Caption"), parameters);
}

} // namespace QvInformes::followup
