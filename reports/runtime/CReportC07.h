// CReportC07 ("QvInformes.CReportC07"): report category class of category 07; it has no report member.
// Its report members are registered by the parts that build them.
#pragma once
#include "runtime/CReportCategory.h"

namespace QvInformes {

class CReportC07 : public CReportCategory
{
public:
    CReportC07();
    // Report member names in slot order.
    static QStringList reportMemberNames();
};

} // namespace QvInformes
