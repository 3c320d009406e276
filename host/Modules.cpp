// The codes behind the host's menus.
#include "Modules.h"

namespace qv::host {
namespace {

QStringList buildReportCodes()
{
    QStringList codes{QStringLiteral("C01R06"), QStringLiteral("C01R08")};
    const auto add = [&codes](const char *category, std::initializer_list<int> numbers) {
        for (int n : numbers)
            codes << QStringLiteral("%1R%2").arg(QLatin1String(category)).arg(n, 2, 10, QLatin1Char('0'));
    };
    add("C04", {1, 2, 3, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 51, 52, 53, 55});
    add("C05", {3, 4, 5, 7, 8, 9});
    add("C06", {1, 28, 29, 30, 31, 32, 61, 62, 63, 64, 65, 66});
    add("C08", {5});
    add("C09", {1, 2, 4});
    return codes;
}

} // namespace

const QStringList &reportCodes()
{
    static const QStringList codes = buildReportCodes();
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
