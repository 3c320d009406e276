// Taking the host's condition text apart, and reading the report date.
#include "audit/ReportCondition.h"

#include <gtest/gtest.h>

using namespace QvInformes::audit;

namespace {

// Checks, from tables of input and expected result, how a host filter is split into an audit
// condition and a date text, and how such a text becomes a date. The two tests call separate
// functions, but the second takes the kinds of text the first yields: an ISO date, a text that is
// no date, and an empty one.
const QString DateCond = QStringLiteral("DateDiff(dd, Convert(DateTime, '2010-09-08'), FechaInforme) = 0");

struct SplitCase
{
    const char *id;
    QString filter;
    bool hasAudit;
    QString audit;
    bool hasDate;
    QString date;
};

TEST(ReportCondition, SplitsTheFilter)
{
    const QString a = QStringLiteral("AuditoriaId = '0000001'");
    // The separator is exactly " And ", capital included. A filter that ends in it still has a
    // date condition, with empty text, so hasDate is what tells that row from "audit only".
    const SplitCase cases[] = {
        {"empty", QString(), false, QString(), false, QString()},
        {"audit only", a, true, a, false, QString()},
        {"audit and date", a + QStringLiteral(" And ") + DateCond, true, a, true, QStringLiteral("2010-09-08")},
        {"third ignored", a + QStringLiteral(" And ") + DateCond + QStringLiteral(" And X = 1"), true, a, true,
         QStringLiteral("2010-09-08")},
        {"lower-case and does not split", a + QStringLiteral(" and ") + DateCond, true,
         a + QStringLiteral(" and ") + DateCond, false, QString()},
        {"date text not a date", a + QStringLiteral(" And  nonsense "), true, a, true, QStringLiteral("nonsense")},
        {"empty second", a + QStringLiteral(" And "), true, a, true, QString()},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.id);
        const ReportCondition r = splitReportFilter(c.filter);
        EXPECT_EQ(r.hasAuditCondition, c.hasAudit);
        EXPECT_EQ(r.auditCondition, c.audit);
        EXPECT_EQ(r.hasDateCondition, c.hasDate);
        EXPECT_EQ(r.dateText, c.date);
    }
}

TEST(ReportCondition, ReadsTheReportDate)
{
    // Passed in rather than read from the clock, so the fallback row expects the same day whenever
    // it runs.
    const QDate today(2026, 12, 12);
    struct Case
    {
        const char *id;
        QString text;
        // The rule decides only for empty text: "nonsense" gives no date under either rule.
        // "08/09/2010" reads day first, as 8 September.
        DateRule rule;
        std::optional<QDate> expected;
    } cases[] = {
        {"iso, fallback", QStringLiteral("2010-09-08"), DateRule::FallbackToToday, QDate(2010, 9, 8)},
        {"regional, required", QStringLiteral("08/09/2010"), DateRule::Required, QDate(2010, 9, 8)},
        {"empty falls back", QString(), DateRule::FallbackToToday, today},
        {"empty required", QString(), DateRule::Required, std::nullopt},
        {"no date, fallback rule", QStringLiteral("nonsense"), DateRule::FallbackToToday, std::nullopt},
        {"no date, required", QStringLiteral("nonsense"), DateRule::Required, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(reportDate(c.text, c.rule, today), c.expected);
    }
}

} // namespace
