// Table of the report members the parts of the module have registered.
#include "runtime/ReportMembers.h"

#include <QHash>

namespace QvInformes {
namespace {
QHash<QString, ReportMember> &members()
{
    static QHash<QString, ReportMember> table; // key: lower-case member name
    return table;
}
} // namespace

void RegisterReportMember(const QString &memberName, ReportMember member)
{
    members().insert(memberName.toLower(), std::move(member));
}

ReportMember FindReportMember(const QString &memberName)
{
    return members().value(memberName.toLower());
}

} // namespace QvInformes
