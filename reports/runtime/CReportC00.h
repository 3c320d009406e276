// CReportC00 ("QvInformes.CReportC00"): report category class of category 00; its one member does nothing.
// Its report members are registered by the parts that build them.
#pragma once
#include "runtime/CReportCategory.h"

namespace QvInformes {

class CReportC00 : public CReportCategory
{
public:
    CReportC00();
    // Report member names in slot order.
    static QStringList reportMemberNames();
};

} // namespace QvInformes
