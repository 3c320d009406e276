// The dispatch table of the entry object. "C04R40" runs the member of
// "C04R39"; "C06R02" and "C07R51" name members no class has, so Build ends
// in error 438 for them.
#include "runtime/DispatchTable.h"

namespace QvInformes {
namespace {

// Builds the list that turns a report code into a class name and a member name, and searches it.
// DispatchTable builds the rows on its first call and hands out the same list afterwards.
// FindReportCode scans that list and returns a copy of the matching row.
QList<DispatchRow> buildTable()
{
    QList<DispatchRow> rows;
    const auto add = [&rows](const QString &code, const QString &memberCode) {
        // The class comes from the code, the member from memberCode: "C04R40" with "C04R39" gives
        // QvInformes.CReportC04 and PrintReport_C04R39.
        rows.append({code, QStringLiteral("QvInformes.CReport") + code.left(3),
                     QStringLiteral("PrintReport_") + memberCode});
    };
    const auto range = [&add](const char *category, int from, int to) {
        for (int n = from; n <= to; ++n) {
            // Both ends are included and numbers are padded to two digits, so 1 to 3 gives C04R01,
            // C04R02 and C04R03.
            const QString code = QString::fromLatin1(category) + QStringLiteral("R%1").arg(n, 2, 10, QLatin1Char('0'));
            add(code, code);
        }
    };
    const auto one = [&add](const char *code) { add(QString::fromLatin1(code), QString::fromLatin1(code)); };

    one("C01R06");
    one("C01R08");
    range("C04", 1, 3);
    range("C04", 11, 16);
    range("C04", 17, 24);
    range("C04", 31, 38);
    one("C04R39");
    add(QStringLiteral("C04R40"), QStringLiteral("C04R39"));
    range("C04", 51, 53);
    one("C04R55");
    one("C05R03");
    one("C05R04");
    one("C05R05");
    one("C05R07");
    one("C05R08");
    one("C05R09");
    one("C06R01");
    one("C06R02");
    range("C06", 28, 32);
    range("C06", 61, 66);
    one("C07R51");
    one("C08R05");
    one("C09R01");
    one("C09R02");
    one("C09R04");
    return rows;
}

} // namespace

const QList<DispatchRow> &DispatchTable()
{
    static const QList<DispatchRow> table = buildTable();
    return table;
}

std::optional<DispatchRow> FindReportCode(const QString &code)
{
    for (const DispatchRow &row : DispatchTable())
        if (row.code == code)
            return row;
    // Reached for an empty code too, since no row has one.
    return std::nullopt;
}

} // namespace QvInformes
