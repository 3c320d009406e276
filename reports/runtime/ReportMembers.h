// Report members are added to their category class by name, from the part of
// the module that builds them: a report family registers
//   QV_REPORT_MEMBER("PrintReport_C04R11", PrintReport_C04R11)
// and every CReportC04 created afterwards answers to that name. A member that
// no part registers does not exist: calling it raises error 438.
#pragma once
#include <QString>
#include <functional>

namespace QvInformes {

class CReportCategory;
using ReportMember = std::function<bool(CReportCategory &)>;

void RegisterReportMember(const QString &memberName, ReportMember member);
// The registered member, or an empty function.
ReportMember FindReportMember(const QString &memberName);

} // namespace QvInformes

#define QV_REPORT_MEMBER(memberName, function)                                                 \
    namespace {                                                                                \
    const bool qvReportMember_##function =                                                     \
        (::QvInformes::RegisterReportMember(QStringLiteral(memberName), function), true);      \
    }
