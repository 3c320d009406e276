// CReportC08 ("QvInformes.CReportC08"): report category class of category 08: audit events.
// Its report members are registered by the parts that build them.
#pragma once
#include "runtime/CReportCategory.h"

namespace QvInformes {

class CReportC08 : public CReportCategory
{
public:
    CReportC08();
    // Report member names in slot order.
    static QStringList reportMemberNames();
};

} // namespace QvInformes
