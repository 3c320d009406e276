// The condition text a host passes to the audit-document reports, taken
// apart: the audit predicate, and the report date carried by the second
// condition as "DateDiff(dd, Convert(DateTime, '<date>'), FechaInforme) = 0".
#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace QvInformes::audit {

struct ReportCondition
{
    bool hasAuditCondition = false; // false for an empty filter
    QString auditCondition;         // goes into the header query as given
    bool hasDateCondition = false;  // false when the filter holds no " And "
    QString dateText;               // the date as the host wrote it, trimmed
};

// Splits at every " And " (exact case); conditions after the second are ignored.
ReportCondition splitReportFilter(const QString &filter);

// How a report reads its date: the work orders and the analytic report fall
// back to today and pass over a text that is no date; the internal-audit and
// detailed reports require a real date.
enum class DateRule { FallbackToToday, Required };

// The report date, or nothing when the text does not read as a date (the
// system's date conversion, in the regional settings).
std::optional<QDate> reportDate(const QString &dateText, DateRule rule, const QDate &today);

} // namespace QvInformes::audit
