// CReportC02 ("QvInformes.CReportC02"): report category class of category 02; its one member does nothing.
// Its report members are registered by the parts that build them.
#pragma once
#include "runtime/CReportCategory.h"

namespace QvInformes {

class CReportC02 : public CReportCategory
{
public:
    CReportC02();
    // Report member names in slot order.
    static QStringList reportMemberNames();
};

} // namespace QvInformes
