// CReportC01 ("QvInformes.CReportC01"): report category class of category 01: work plan and procedures manual.
// Its report members are registered by the parts that build them.
#pragma once
#include "runtime/CReportCategory.h"

namespace QvInformes {

class CReportC01 : public CReportCategory
{
public:
    CReportC01();
    // Report member names in slot order.
    static QStringList reportMemberNames();
};

} // namespace QvInformes
