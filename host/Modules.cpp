// The codes behind the host's menus.
#include "Modules.h"

#include "ReportCatalog.h"

namespace qv::host {
const QStringList &reportCodes()
{
    static const QStringList codes = [] {
        QStringList c;
        for (const ReportEntry &e : reportCatalog())
            c << e.code;
        return c;
    }();
    return codes;
}

QString reportCategory(const QString &code) { return code.left(3); }

const QStringList &followUpCodes()
{
    static const QStringList codes{
        QStringLiteral("M01NEW"), QStringLiteral("M01CON"), QStringLiteral("M01IMP"),
        QStringLiteral("M02IMP"), QStringLiteral("M01INF"), QStringLiteral("M01SOG"),
        QStringLiteral("M02SOG"), QStringLiteral("M03SOG")};
    return codes;
}

} // namespace qv::host
