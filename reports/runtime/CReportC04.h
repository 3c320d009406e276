// CReportC04 ("QvInformes.CReportC04"): report category class of category 04: the audit documents (work orders, analytic, synthetic and final reports, working papers).
// Its report members are registered by the parts that build them.
#pragma once
#include "runtime/CReportCategory.h"
#include <QHash>

namespace QvInformes {

class CReportC04 : public CReportCategory
{
public:
    CReportC04();
    // Report member names in slot order.
    static QStringList reportMemberNames();

    // The sub-report layout of the report being built.
    qv::ObjectPtr mSubReport;
    // Working values of the final-report members, substituted into the
    // audit objective; their members fill them.
    QHash<QString, QString> mWorkingValues;
};

} // namespace QvInformes
