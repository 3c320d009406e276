// CReportC05 ("QvInformes.CReportC05"): report category class of category 05: rating models and audit ratings.
// Its report members are registered by the parts that build them.
#pragma once
#include "runtime/CReportCategory.h"

namespace QvInformes {

class CReportC05 : public CReportCategory
{
public:
    CReportC05();
    // Report member names in slot order.
    static QStringList reportMemberNames();
};

} // namespace QvInformes
