// Shared settings of the follow-up report members.
#include "followup/FollowUpFrame.h"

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

} // namespace QvInformes::followup
