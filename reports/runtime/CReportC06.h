// CReportC06 ("QvInformes.CReportC06"): report category class of category 06: follow-up reports and statistics.
// Its report members are registered by the parts that build them.
#pragma once
#include "runtime/CReportCategory.h"

namespace QvInformes {

class CReportC06 : public CReportCategory
{
public:
    CReportC06();
    // Report member names in slot order.
    static QStringList reportMemberNames();
};

} // namespace QvInformes
