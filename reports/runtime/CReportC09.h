// CReportC09 ("QvInformes.CReportC09"): report category class of category 09: reports across audits and the management summary.
// Its report members are registered by the parts that build them.
#pragma once
#include "runtime/CReportCategory.h"

namespace QvInformes {

class CReportC09 : public CReportCategory
{
public:
    CReportC09();
    // Report member names in slot order.
    static QStringList reportMemberNames();
};

} // namespace QvInformes
